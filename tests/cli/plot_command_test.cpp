// magstripe plot end to end: the picture parses and renders, holds the
// characters decode reports and one marker per flux change, warns where the
// track is faulty, and refuses bad input exactly as decode does.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

#include "cli/cli_rig.h"
#include "cli/plot_check.h"
#include "decode/track_building.h"
#include "flux/swipe_synthesiser.h"
#include "support/synthetic_swipe.h"
#include "platform/wav_file.h"
#include "support/case_name.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RecordBytes;
using cli_testing::RunCli;
using cli_testing::TempDir;
using nlohmann::json;
using plot_testing::CheckSvg;
using plot_testing::SignalPath;
using plot_testing::SvgCheck;

std::string Bits(const model::CardRecord& r) {
  std::string bits;
  for (int i = 0; i < r.bitCount; ++i) bits += r.bits[static_cast<size_t>(i)] ? '1' : '0';
  return bits;
}

// Each UTF-8 character of a text on its own, as the picture holds them.
std::vector<std::string> Characters(const std::string& utf8) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    chars.push_back(utf8.substr(i, n));
    i += n;
  }
  return chars;
}

// decode's report of the first track, the card number masked as decode masks it unless showPan.
json DecodeJson(const std::string& path, bool showPan = false) {
  std::vector<std::string> args = {"decode", "--json", path};
  if (showPan) args.push_back("--show-pan");
  return json::parse(RunCli(args).out)["tracks"][0];
}

SvgCheck Checked(const std::string& path) {
  SvgCheck check = CheckSvg(path);
  EXPECT_TRUE(check.parsed) << check.problem;
  EXPECT_TRUE(check.rendered) << check.problem;
  EXPECT_EQ(check.facts.value("scripts", -1), 0);
  EXPECT_EQ(check.facts.value("links", -1), 0);
  return check;
}

struct TrackCase {
  const char* name;
  const char* text;
  int track;
  bool reversed;
  int flippedChar;  // a data bit of this character flipped; -1: none, 99: the LRC's
  const char* status;
};

void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }

class PlotOfARecord : public testing::TestWithParam<TrackCase> {};

TEST_P(PlotOfARecord, ShowsWhatDecodeReports) {
  const TrackCase& c = GetParam();
  TempDir dir;
  decode::TrackBuild build = decode::BuildTrack(c.text, c.track, decode::DefaultLeadingZeros(c.track));
  model::CardRecord& r = build.record;
  const int width = r.bitsPerChar;
  const int charCount = (r.decodeEnd - r.decodeStart) / width + 1;
  if (c.flippedChar >= 0) {
    const int k = c.flippedChar == 99 ? charCount : c.flippedChar;
    r.bits[static_cast<size_t>(r.decodeStart + k * width)] ^= 1;
  }
  if (c.reversed) std::reverse(r.bits.begin(), r.bits.begin() + r.bitCount);
  dir.Write("CARD.DAT", RecordBytes(r));

  const json decoded = DecodeJson(dir.Path("CARD.DAT"));
  ASSERT_EQ(decoded["status"], c.status);
  const CliRun run = RunCli({"plot", dir.Path("CARD.DAT")});
  EXPECT_EQ(run.code, decoded["status"] == "ok" ? 0 : 1) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_TRUE(dir.Exists("CARD.svg"));

  const SvgCheck check = Checked(dir.Path("CARD.svg"));
  const json& f = check.facts;
  // Without a start sentinel decode shows the cells alone.
  const bool framed = decoded["status"] != "no_start_sentinel";
  EXPECT_EQ(f["chars"], framed ? json(Characters(decoded["text"])) : json::array());
  EXPECT_EQ(f["cells"], r.bitCount);
  EXPECT_FALSE(f["signal"]);
  EXPECT_EQ(f["fluxMarkers"], 0);
  EXPECT_EQ(f["lrcChars"].size(), framed ? 1u : 0u);
  json warned = json::array();
  for (int k : decoded["parity_errors"]) warned.push_back(Characters(decoded["text"])[static_cast<size_t>(k)]);
  if (framed && !decoded["lrc_ok"].get<bool>()) warned.push_back(f["lrcChars"][0]);
  EXPECT_EQ(f["warnedChars"], warned);
  EXPECT_EQ(f["badBoxes"], warned.size());
  // The title's second line is decode's: coding, direction and status.
  const std::string report = RunCli({"decode", dir.Path("CARD.DAT")}).out.substr(dir.Path("CARD.DAT").size() + 2);
  const std::string summary = report.substr(0, report.find(": "));
  EXPECT_NE(std::find(f["texts"].begin(), f["texts"].end(), summary), f["texts"].end()) << summary;
  EXPECT_EQ(f["warnedTexts"].size(), decoded["status"] == "ok" ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, PlotOfARecord,
    testing::Values(TrackCase{"Track2", ";4111111111111111=2912101123400001?", 2, false, -1, "ok"},
                    TrackCase{"Track1Reversed", "%B5555555555554444^MUSTERMANN/ERIKA^2705201?", 1, true, -1, "ok"},
                    TrackCase{"ParityError", ";4111111111111111=2912101123400001?", 2, false, 3, "parity_error"},
                    TrackCase{"WrongLrc", ";4111111111111111=2912101123400001?", 2, false, 99, "lrc_error"},
                    TrackCase{"NoStartSentinel", ";4111111111111111=2912101123400001?", 2, false, 0,
                              "no_start_sentinel"},
                    TrackCase{"Track3", ";011234567890123445=724724100000000000030300000000=0=0?", 3, false, -1, "ok"}),
    [](const testing::TestParamInfo<TrackCase>& p) { return testing_support::CaseName(p.param.name); });

// The hidden digits of a card number cannot be read back from the picture:
// not from their cells, nor from the signal and its flux changes.
TEST(Plot, AMaskedCardNumberIsNotInTheCellsNorInTheSignal) {
  TempDir dir;
  const std::string text = ";4111111111111111=2912101123400001?";
  ASSERT_EQ(RunCli({"encode", "--track", "2", "-o", dir.Path("A.DAT"), text}).code, 0);
  ASSERT_EQ(RunCli({"convert", dir.Path("A.DAT"), dir.Path("card.wav")}).code, 0);
  const json decoded = DecodeJson(dir.Path("card.wav"));

  ASSERT_EQ(RunCli({"plot", dir.Path("card.wav")}).code, 0);
  const json masked = Checked(dir.Path("card.svg")).facts;
  EXPECT_EQ(masked["chars"], json(Characters(decoded["text"])));
  const size_t hiddenDigits = 16 - 6 - 4;
  EXPECT_EQ(static_cast<size_t>(std::count(masked["texts"].begin(), masked["texts"].end(), "*")), hiddenDigits)
      << "each hidden digit as '*'; cells too narrow for their values";
  EXPECT_EQ(masked["hiddenCells"], hiddenDigits * 5) << "each of a hidden digit's five cells drawn hidden";
  EXPECT_EQ(masked["cells"], decoded["bits"].get<std::string>().size());
  EXPECT_LT(masked["fluxMarkers"], decoded["flux_changes"]);

  ASSERT_EQ(RunCli({"plot", "--show-pan", dir.Path("card.wav"), "-o", dir.Path("whole.svg")}).code, 0);
  const json whole = Checked(dir.Path("whole.svg")).facts;
  EXPECT_EQ(whole["chars"], json(Characters(text)));
  EXPECT_EQ(whole["fluxMarkers"], decoded["flux_changes"]);
  EXPECT_EQ(std::count(whole["texts"].begin(), whole["texts"].end(), "*"), 0);
}

TEST(Plot, ShowPanShowsTheWholeNumber) {
  TempDir dir;
  const std::string text = ";4111111111111111=2912101123400001?";
  dir.Write("a.dat", RecordBytes(decode::BuildTrack(text, 2, 22).record));
  ASSERT_EQ(RunCli({"plot", "--show-pan", dir.Path("a.dat"), "-o", dir.Path("whole.svg")}).code, 0);
  EXPECT_EQ(Checked(dir.Path("whole.svg")).facts["chars"], json(Characters(text)));
  ASSERT_EQ(RunCli({"plot", dir.Path("a.dat")}).code, 0);
  EXPECT_EQ(dir.Read("a.svg").find("4111111111111111"), std::string::npos);
}

// A swipe played from known cells: F2F has a flux change at the start of
// every cell and in the middle of every 1, and one closes the last cell.
TEST(Plot, RecordingShowsTheSignalAndOneMarkerPerFluxChange) {
  TempDir dir;
  const std::string zeros(25, '0');  // enough that the recording adds no framing of its own
  const model::CardRecord r = decode::BuildTrack(";5555555555554444=2705201123400001?", 2, 0).record;
  const std::string cells = zeros + Bits(r) + zeros;
  dir.Write("t.txt", cells + "\n");
  ASSERT_EQ(RunCli({"convert", dir.Path("t.txt"), dir.Path("swipe.wav")}).code, 0);

  const CliRun run = RunCli({"plot", "--show-pan", dir.Path("swipe.wav")});
  ASSERT_EQ(run.code, 0) << run.err;
  const SvgCheck check = Checked(dir.Path("swipe.svg"));
  const json& f = check.facts;
  const auto ones = static_cast<size_t>(std::count(cells.begin(), cells.end(), '1'));
  EXPECT_EQ(f["fluxMarkers"], cells.size() + ones + 1);
  EXPECT_TRUE(f["signal"]);
  const json decoded = DecodeJson(dir.Path("swipe.wav"), true);
  EXPECT_EQ(f["fluxMarkers"], decoded["flux_changes"]);
  EXPECT_EQ(f["chars"], json(Characters(decoded["text"])));
  EXPECT_EQ(f["cells"], decoded["bits"].get<std::string>().size());
  EXPECT_TRUE(f["speed"]);

  // The first half of the recording: the flux changes in that time, not all.
  const platform::WavReading wav = platform::ReadWav(dir.Path("swipe.wav"));
  const double half = static_cast<double>(wav.pcm.Frames()) / wav.pcm.sampleRate / 2;
  ASSERT_EQ(RunCli({"plot", "--show-pan", dir.Path("swipe.wav"), "-o", dir.Path("part.svg"), "--bis", std::to_string(half)})
                .code,
            0);
  const json part = Checked(dir.Path("part.svg")).facts;
  EXPECT_GT(part["fluxMarkers"], 0);
  EXPECT_LT(part["fluxMarkers"], f["fluxMarkers"]);

  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"--von", "0.2", "--bis", "0.1"}, "--bis muss nach --von liegen"},
      {{"--von", "1000"}, "--von liegt hinter dem Ende der Aufnahme"},
  };
  for (const auto& [range, message] : refused) {
    std::vector<std::string> args = {"plot", dir.Path("swipe.wav"), "-o", dir.Path("none.svg")};
    args.insert(args.end(), range.begin(), range.end());
    const CliRun refusal = RunCli(args);
    EXPECT_EQ(refusal.code, 2) << message;
    EXPECT_EQ(refusal.err, "magstripe: " + message + "\n");
  }
  EXPECT_FALSE(dir.Exists("none.svg"));
}

// Two cards swiped one after the other in one recording: each is a picture of its own.
TEST(Plot, EachSwipeOfARecording) {
  TempDir dir;
  const char* texts[] = {";1111=22?", ";3333=44?"};
  std::vector<float> samples;
  for (const char* text : texts) {
    flux::SwipeSynthesis how;
    how.sampleRate = 48000;
    how.quietSeconds = 0.3;
    const std::vector<float> swipe = testing_support::SwipeSamples({.text = text}, how);
    samples.insert(samples.end(), swipe.begin(), swipe.end());
  }
  ASSERT_EQ(platform::WriteWav(dir.Path("two.wav"), samples, 48000), "");
  const json decoded = json::parse(RunCli({"decode", "--json", dir.Path("two.wav")}).out)["tracks"];
  ASSERT_EQ(decoded.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const std::string out = dir.Path("swipe" + std::to_string(i + 1) + ".svg");
    const CliRun run = RunCli({"plot", dir.Path("two.wav"), "--swipe", std::to_string(i + 1), "-o", out});
    ASSERT_EQ(run.code, 0) << run.err;
    const json f = Checked(out).facts;
    EXPECT_EQ(f["chars"], json(Characters(texts[i])));
    EXPECT_EQ(f["fluxMarkers"], decoded[i]["flux_changes"]);
    const std::string title = f["title"];
    EXPECT_NE(title.find("Durchzug " + std::to_string(i + 1) + " ("), std::string::npos) << title;
  }
  const CliRun third = RunCli({"plot", dir.Path("two.wav"), "--swipe", "3"});
  EXPECT_EQ(third.code, 2);
  EXPECT_EQ(third.err, "magstripe: " + dir.Path("two.wav") + ": keinen Durchzug 3, nur 2\n");
}

// The same card swiped twice in one recording, drawn over both swipes: the
// number is flattened in every swipe in view, so the signal is the same
// whichever swipe the picture is of, and not the whole signal.
TEST(Plot, EverySwipeInViewIsMasked) {
  TempDir dir;
  flux::SwipeSynthesis how;
  how.sampleRate = 22050;
  how.quietSeconds = 0.3;
  const std::vector<float> swipe = testing_support::SwipeSamples({.text = ";4111111111111111=2912101123400001?"}, how);
  std::vector<float> samples = swipe;
  samples.insert(samples.end(), swipe.begin(), swipe.end());
  ASSERT_EQ(platform::WriteWav(dir.Path("two.wav"), samples, 22050), "");
  auto signal = [&](const char* swipeNumber, bool showPan) {
    std::vector<std::string> args = {"plot", dir.Path("two.wav"), "--force", "-o", dir.Path("p.svg"),
                                     "--swipe", swipeNumber, "--von", "0"};
    if (showPan) args.push_back("--show-pan");
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.code, 0) << run.err;
    return SignalPath(dir.Read("p.svg"));
  };
  const std::string first = signal("1", false);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(signal("2", false), first);
  EXPECT_NE(signal("1", true), first);
}

TEST(Plot, BadInputGetsDecodesMessageAndCode) {
  TempDir dir;
  dir.Write("short.DAT", std::string(500, '\0'));
  dir.Write("bits.txt", "0101\n01a1\n");
  dir.Write("empty.txt", "# nothing here\n");
  dir.Write("text.wav", "kein Klang");
  dir.Write("broken.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
  // A recording read whole that holds no card is drawn (plot_screen_test); these are not read at all.
  for (const char* name : {"none.dat", "short.DAT", "bits.txt", "empty.txt", "text.wav", "broken.wav"}) {
    const CliRun decoded = RunCli({"decode", dir.Path(name)});
    const CliRun plotted = RunCli({"plot", dir.Path(name), "-o", dir.Path("out.svg")});
    EXPECT_EQ(plotted.code, 2) << name;
    EXPECT_EQ(plotted.code, decoded.code) << name;
    EXPECT_EQ(plotted.err, decoded.err) << name;
    EXPECT_NE(plotted.err, "") << name;
    EXPECT_FALSE(dir.Exists("out.svg")) << name;
  }
}

TEST(Plot, OptionsThatDoNotFitAreRefused) {
  TempDir dir;
  dir.Write("two.txt", Bits(decode::BuildTrack(";1?", 2, 10).record) + "\n" +
                           Bits(decode::BuildTrack(";2?", 2, 10).record) + "\n");
  dir.Write("bits.svg", dir.Read("two.txt"));  // a text of bits under a picture's name
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"plot", dir.Path("two.txt"), "--von", "1"}, "--von und --bis gelten nur für Aufnahmen"},
      {{"plot", dir.Path("two.txt"), "--swipe", "3"}, dir.Path("two.txt") + ": keine Spur 3, nur 2"},
      {{"plot", "-"}, "plot braucht -o, wenn die Eingabe - ist"},
      {{"plot", dir.Path("bits.svg"), "-o", dir.Path("bits.svg"), "--force"}, dir.Path("bits.svg") + " ist die Eingabe"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.code, 2) << c.message;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "magstripe: " + c.message);
  }
  EXPECT_FALSE(dir.Exists("two.svg"));

  // The second track of the text, from standard input.
  const CliRun second =
      RunCli({"plot", "-", "--swipe", "2", "-o", dir.Path("second.svg")}, dir.Read("two.txt"));
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(Checked(dir.Path("second.svg")).facts["chars"], json(Characters(";2?")));
}

}  // namespace
