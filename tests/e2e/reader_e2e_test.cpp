// The built program with --reader: a recorded swipe read and measured on the
// main screen, every reader form named on the help screen, and every reader
// that cannot be opened refused before the screen starts.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/captured_screen.h"
#include "e2e/tmux_session.h"
#include "flux/swipe_decoder.h"
#include "flux/swipe_synthesiser.h"
#include "support/synthetic_swipe.h"
#include "platform/wav_file.h"
#include "support/case_name.h"
#include "support/msr_emulator.h"
#include "support/build_paths.h"

namespace e2e {
namespace {

constexpr const char* kTrack = ";5412751234123456=2512101000000000?";
constexpr int kRate = 44100;

std::vector<float> SwipeSamples() {
  flux::SwipeSynthesis how;
  how.sampleRate = kRate;
  how.metresPerSecond = 0.5;
  how.acceleration = 0.2;
  how.snrDb = 24;
  return testing_support::SwipeSamples({.text = kTrack, .leadingZeros = 22, .length = 253}, how);
}


TEST(ReaderEndToEnd, ARecordedSwipeReadsOnEnterAndItsIntervalsAreMeasuredOnT) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  const std::vector<float> samples = SwipeSamples();
  // WriteWav returns an error text; an empty one means the file was written.
  ASSERT_EQ(platform::WriteWav(tmux.dir() / "swipe.wav", samples, kRate), "");
  // Decodes the same samples here to learn how many intervals the program should show, so the
  // expected count follows the recording and is not a fixed number. The status check below must
  // come before swipes.front() is used.
  const flux::SwipeResult heard = flux::DecodeSwipe(flux::Pcm{kRate, 1, samples});
  ASSERT_EQ(heard.status, flux::SwipeStatus::kDecoded);

  PaneSetup setup;
  // The recording is named without a directory, so it is found only from the session's own
  // directory, where it was written.
  setup.args = {"--reader", "wav:swipe.wav"};
  tmux.Start(setup);
  ASSERT_TRUE(tmux.WaitForText("Buff: 0")) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Bitte Magnetkarte durchziehen und Taste drücken!")) << tmux.Capture();
  // The swipe has 253 cells. Waiting for 240 echoed digits keeps the key from arriving before the
  // card has gone by.
  ASSERT_TRUE(tmux.WaitUntil([](const std::string& pane) { return BitFieldDigits(pane) >= 240; })) << tmux.Capture();
  tmux.SendKeys({"Space"});
  EXPECT_TRUE(tmux.WaitForText(kTrack)) << tmux.Capture();

  // One cell per measured interval: every change after the first, and the
  // quiet that ends the capture.
  tmux.SendKeys({"t"});
  const int intervals = static_cast<int>(heard.swipes.front().fluxTimes.size());
  EXPECT_TRUE(tmux.WaitUntil([&](const std::string& pane) { return BitFieldDigits(pane) == intervals; }))
      << intervals << "\n" << tmux.Capture();

  tmux.SendKeys({"F1"});
  EXPECT_TRUE(tmux.WaitForText("Port: Aufnahme swipe.wav")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  tmux.SendKeys({"q"});
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

TEST(ReaderEndToEnd, TheEnvironmentNamesTheReaderAndTheOptionWins) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  PaneSetup setup;
  // This recording does not exist. If the variable won over the option, the program would refuse
  // to start and the main screen would never appear.
  setup.environment = {"MAGSTRIPE_READER=wav:nowhere.wav"};
  setup.args = {"--reader", "sim"};
  tmux.Start(setup);
  ASSERT_TRUE(tmux.WaitForText("Buff: 0")) << tmux.Capture();
  tmux.SendKeys({"F1"});
  EXPECT_TRUE(tmux.WaitForText("Port: Kartenslot-Simulator")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  tmux.SendKeys({"q"});
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

TEST(ReaderEndToEnd, AReaderWriterIsNamedOnTheHelpScreen) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  // Declared before the session so that it is destroyed after it: the device then lasts as long as
  // the program in the pane may use it.
  testing_support::MsrEmulator device;
  TmuxSession tmux;
  PaneSetup setup;
  setup.args = {"--reader", "msr:" + device.path() + ",track=1"};
  tmux.Start(setup);
  ASSERT_TRUE(tmux.WaitForText("Buff: 0")) << tmux.Capture();
  tmux.SendKeys({"F1"});
  EXPECT_TRUE(tmux.WaitForText("Port: Leser/Schreiber " + device.path() + ", Spur 1")) << tmux.Capture();
  tmux.SendKeys({"Escape"});
  tmux.SendKeys({"q"});
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

// The program's standard error and exit status, run without a terminal.
CommandResult RunRefused(const std::vector<std::string>& args, const std::filesystem::path& dir,
                         const std::string& environment = "") {
  // The environment text stands unquoted before the binary, so the shell takes NAME=value as a
  // setting for this one command; it must not contain blanks. Directory and arguments are put in
  // single quotes and so must not contain one.
  std::string command = "cd '" + dir.string() + "' && " + environment + " '" + testing_paths::kMagstripeBinary + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  // Standard error is folded into the output that the tests search, and input comes from
  // /dev/null, so the program has no terminal to read from.
  return RunCommand({"sh", "-c", command + " 2>&1 </dev/null"});
}

// says needs to be only a part of the output. environment is one NAME=value setting, and left
// empty it adds nothing to the command.
struct Refusal {
  const char* name;
  std::vector<std::string> args;
  std::string says;
  std::string environment = "";
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class ReaderRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(ReaderRefusals, TellWhyOnStandardErrorAndEndWithStatusTwo) {
  TmuxSession place;  // only its working directory
  // Each file is wrong in one way for one case: text that is not a recording, half a second of
  // silence, a good swipe with a single channel, and an ordinary file where a serial device is
  // expected. All are made for every case, so the cases need no setup of their own.
  std::ofstream(place.dir() / "notes.wav") << "not a recording\n";
  ASSERT_EQ(platform::WriteWav(place.dir() / "quiet.wav", std::vector<float>(kRate / 2, 0.0f), kRate), "");
  ASSERT_EQ(platform::WriteWav(place.dir() / "mono.wav", SwipeSamples(), kRate), "");
  std::ofstream(place.dir() / "plain.file") << "x";
  const Refusal& c = GetParam();
  const CommandResult result = RunRefused(c.args, place.dir(), c.environment);
  EXPECT_EQ(result.status, 2) << result.output;
  EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
  // ESC [ opens the terminal's control sequences, so finding none shows that the refusal came
  // before any drawing.
  EXPECT_EQ(result.output.find("\x1b["), std::string::npos) << "the screen was started";
}

// BadChoiceFromTheEnvironment passes no arguments, so only the variable can cause its refusal. The
// two serial cases look just for the device's name in the message, not for its wording.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReaderRefusals,
    testing::Values(
        Refusal{"BadChoice", {"--reader", "floppy:a"}, "Ungültiger Leser \"floppy:a\""},
        Refusal{"BadChoiceFromTheEnvironment", {}, "Ungültiger Leser \"msr:x,track=4\"", "MAGSTRIPE_READER=msr:x,track=4"},
        Refusal{"MissingRecording", {"--reader", "wav:gone.wav"}, "Aufnahme gone.wav nicht gefunden"},
        Refusal{"NotARecording", {"--reader", "wav:notes.wav"}, "Keine lesbare WAV-Datei"},
        Refusal{"SilentRecording", {"--reader", "wav:quiet.wav"}, "Keine Karte in der Aufnahme"},
        Refusal{"NoSuchChannel", {"--reader", "wav:mono.wav,channel=2"}, "keinen Kanal 2"},
        Refusal{"NoSuchSoundDevice", {"--reader", "alsa:nosuchcard"}, "Audiogerät nosuchcard kann nicht geöffnet werden"},
        Refusal{"NoSuchSerialDevice", {"--reader", "msr:/dev/ttyNOSUCH9"}, "/dev/ttyNOSUCH9"},
        Refusal{"NotASerialDevice", {"--reader", "msr:plain.file"}, "plain.file"}),
    [](const testing::TestParamInfo<Refusal>& p) { return testing_support::CaseName(p.param.name); });

TEST(ReaderRefusals, ADeviceThatDoesNotAnswerIsGivenUpAfterTwoSeconds) {
  for (auto behaviour : {testing_support::MsrEmulator::Behaviour::kSilent,
                         testing_support::MsrEmulator::Behaviour::kGarbage}) {
    // Made anew in each round, because the behaviour is set on construction. A device that sends
    // nothing and one that sends nonsense must both be reported as a failed connection test.
    testing_support::MsrEmulator device(behaviour);
    TmuxSession place;
    const CommandResult result = RunRefused({"--reader", "msr:" + device.path()}, place.dir());
    EXPECT_EQ(result.status, 2) << result.output;
    EXPECT_NE(result.output.find("Verbindungstest"), std::string::npos) << result.output;
  }
}

TEST(ReaderRefusals, ADeviceThatHangsUpIsSaidToHaveGone) {
  testing_support::MsrEmulator device(testing_support::MsrEmulator::Behaviour::kHangsUp);
  TmuxSession place;
  const CommandResult result = RunRefused({"--reader", "msr:" + device.path()}, place.dir());
  EXPECT_EQ(result.status, 2) << result.output;
  EXPECT_NE(result.output.find("ist abgebrochen"), std::string::npos) << result.output;
  // A lost connection must not be reported as a device that stays silent, so the message for
  // silence must be absent as well.
  EXPECT_EQ(result.output.find("antwortet nicht"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace e2e
