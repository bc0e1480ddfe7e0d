// magstripe read and write against the reader-writer emulator on a
// pseudo-terminal, a recording and the simulated slot's card.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <thread>

#include "cli/binary_rig.h"
#include "cli/cli_rig.h"
#include "cli/msr_card_rig.h"
#include "cli/read_command.h"
#include "flux/swipe_synthesiser.h"
#include "slot/demo_card.h"
#include "support/alsa_file_input.h"
#include "support/iso_cells.h"
#include "support/msr_emulator.h"

namespace {

using cli_testing::BinaryRun;
using cli_testing::CardHand;
using cli_testing::CliRun;
using cli_testing::RunBinary;
using cli_testing::RunCli;
using cli_testing::Stripe;
using cli_testing::SwipeIt;
using cli_testing::TempDir;
using nlohmann::json;
using testing_support::MsrEmulator;

constexpr const char* kTrack1 = "%B6011000990139424^DOE/JANE^2712101000000000000?";
constexpr const char* kTrack2 = ";6011000990139424=2712101000000000?";
constexpr const char* kTrack3 = ";011234567890123445=724724100000000000030300?";

// A card with all three tracks in the emulated reader-writer.
void InsertCard(MsrEmulator& device) {
  // Track 1 carries letters and needs the 7-bit code; tracks 2 and 3 hold only digits and
  // separators and use the 5-bit code.
  device.SetTrack(1, Stripe(kTrack1, 7, 61));
  device.SetTrack(2, Stripe(kTrack2, 5, 22));
  device.SetTrack(3, Stripe(kTrack3, 5, 61));
}

TEST(ReadCommand, ReadsEveryTrackOfAReaderWriterAndSavesOneFileEach) {
  MsrEmulator device;
  InsertCard(device);
  TempDir dir;
  CliRun read;
  {
    // The command blocks until it has its card, so the hand has to be there before it starts. The
    // inner block ends the hand's life before the results are looked at; the other tests with a
    // hand follow the same pattern.
    CardHand hand(device, {SwipeIt()});
    read = RunBinary(dir, "read --reader msr:" + device.path() + " -o X.DAT --json --show-pan");
  }
  ASSERT_EQ(read.code, 0) << read.err << read.out;
  const json document = json::parse(read.out);
  EXPECT_EQ(document["file"], "msr:" + device.path());
  ASSERT_EQ(document["tracks"].size(), 3u);
  EXPECT_EQ(document["tracks"][0]["text"], kTrack1);
  EXPECT_EQ(document["tracks"][1]["text"], kTrack2);
  EXPECT_EQ(document["tracks"][2]["text"], kTrack3);
  for (int track = 1; track <= 3; ++track) {
    // With several tracks, X.DAT is only a pattern: the files are X-1.DAT to X-3.DAT. Each holds a
    // single track, so its text is entry 0 of its own decoding but entry track - 1 of the whole
    // document.
    const CliRun decoded = RunCli({"decode", "--json", "--show-pan", dir.Path("X-" + std::to_string(track) + ".DAT")});
    EXPECT_EQ(decoded.code, 0) << decoded.err;
    EXPECT_EQ(json::parse(decoded.out)["tracks"][0]["text"], document["tracks"][track - 1]["text"]);
  }
  EXPECT_FALSE(dir.Exists("X.DAT"));
}

TEST(ReadCommand, OneTrackOfAReaderWriterGoesToTheFileNamed) {
  MsrEmulator device;
  InsertCard(device);
  TempDir dir;
  CliRun read;
  {
    CardHand hand(device, {SwipeIt()});
    read = RunCli({"read", "--show-pan", "--reader", "msr:" + device.path(), "--track", "2", "-o", dir.Path("C.DAT")});
  }
  ASSERT_EQ(read.code, 0) << read.err;
  EXPECT_NE(read.out.find(kTrack2), std::string::npos) << read.out;
  EXPECT_NE(read.out.find("Spur 2"), std::string::npos) << read.out;
  EXPECT_EQ(dir.Read("C.DAT").size(), 1113u);
}

TEST(ReadCommand, EmptyTracksOfACardDoNotCountUnlessAllAreEmpty) {
  struct Case {
    const char* what;
    bool track2;
    int code;
  };
  // One readable track is enough for code 0, even with the other two empty. Only a card with
  // nothing on any track gives 1.
  const Case cases[] = {{"only track 2 written", true, 0}, {"a blank card", false, 1}};
  for (const Case& c : cases) {
    MsrEmulator device;
    if (c.track2) device.SetTrack(2, Stripe(kTrack2, 5, 22));
    CliRun read;
    {
      CardHand hand(device, {SwipeIt()});
      read = RunCli({"read", "--show-pan", "--reader", "msr:" + device.path()});
    }
    EXPECT_EQ(read.code, c.code) << c.what << ": " << read.err;
    EXPECT_NE(read.out.find("Spur 3"), std::string::npos) << c.what << ": every track is reported";
  }
}

// Through the built program, as a user sees the exit status.
TEST(ReadCommand, ShowsWhatCameWithADevicesReadError) {
  TempDir dir;
  MsrEmulator device;
  InsertCard(device);
  std::thread hand([&device] {
    if (device.WaitForCardWanted(10000)) device.SwipeWithReadError();
  });
  const BinaryRun read = RunBinary(dir, "read --show-pan --reader msr:" + device.path() + " --track 2");
  hand.join();
  // The data decodes cleanly, yet the device doubts it: not a clean read.
  EXPECT_EQ(read.code, 1) << read.err;
  EXPECT_NE(read.out.find(kTrack2), std::string::npos) << read.out;
  EXPECT_NE(read.err.find("das Gerät meldet einen Lesefehler"), std::string::npos) << read.err;
}

TEST(ReadCommand, GivesUpAfterItsTimeAndResetsTheDevice) {
  MsrEmulator device;
  const CliRun read = RunCli({"read", "--show-pan", "--reader", "msr:" + device.path(), "--timeout", "0.3"});
  // Code 2 means that nothing was read at all; code 1, as for a blank card or a doubted read,
  // means a swipe took place but gave no clean result.
  EXPECT_EQ(read.code, 2);
  EXPECT_NE(read.err.find("keine Karte durchgezogen (nach 0.3 s aufgegeben)"), std::string::npos) << read.err;
  EXPECT_EQ(device.CommandLetters().back(), 'a') << "the pending read is reset";
}

TEST(ReadCommand, ReadsARecordingAndTheSimulatedCard) {
  TempDir dir;
  ASSERT_EQ(RunCli({"encode", "--track", "2", "-o", dir.Path("T.DAT"), kTrack2}).code, 0);
  ASSERT_EQ(RunCli({"convert", dir.Path("T.DAT"), dir.Path("T.wav")}).code, 0);
  struct Case {
    std::string reader;
    const char* text;
  };
  // The recording is made from kTrack2 by encode and convert, so the text must survive the way
  // through cells and sound. Naming channel 1 changes nothing, as channels count from 1 and the
  // recording has that one.
  const Case cases[] = {{"wav:" + dir.Path("T.wav"), kTrack2},
                        {"wav:" + dir.Path("T.wav") + ",channel=1", kTrack2},
                        {"sim", slot::kDemoTrack}};
  for (const Case& c : cases) {
    // Each case saves to the same R.DAT; without --force the second one would be refused because
    // the file exists.
    const CliRun read = RunCli({"read", "--show-pan", "--reader", c.reader, "--json", "-o", dir.Path("R.DAT"), "--force"});
    ASSERT_EQ(read.code, 0) << c.reader << ": " << read.err;
    const json document = json::parse(read.out);
    // A recording and the simulated card give one track, where a reader-writer reports three.
    ASSERT_EQ(document["tracks"].size(), 1u) << c.reader;
    EXPECT_EQ(document["tracks"][0]["text"], c.text) << c.reader;
    EXPECT_EQ(json::parse(RunCli({"decode", "--json", "--show-pan", dir.Path("R.DAT")}).out)["tracks"][0]["text"], c.text);
  }
}

TEST(ReadCommand, ListensToALiveInput) {
  flux::SwipeSynthesis how;
  how.sampleRate = 48000;
  how.metresPerSecond = 0.7;
  how.quietSeconds = 0.3;
  // The swipe is already in the samples, at 0.7 m/s and 48 kHz, so no hand is needed. The input
  // has to exist before the command opens alsa:swipe and must stay until it returns.
  testing_support::AlsaFileInput input(flux::SynthesiseSwipe(Stripe(kTrack2, 5, 22), how));
  const CliRun read = RunCli({"read", "--show-pan", "--reader", "alsa:swipe", "--json", "--timeout", "5"});
  ASSERT_EQ(read.code, 0) << read.err;
  EXPECT_EQ(json::parse(read.out)["tracks"][0]["text"], kTrack2);
}

TEST(ReadCommand, AChannelTheRecordingLacksIsNamed) {
  TempDir dir;
  ASSERT_EQ(RunCli({"encode", "--track", "2", "-o", dir.Path("T.DAT"), kTrack2}).code, 0);
  ASSERT_EQ(RunCli({"convert", dir.Path("T.DAT"), dir.Path("T.wav")}).code, 0);
  const CliRun read = RunCli({"read", "--show-pan", "--reader", "wav:" + dir.Path("T.wav") + ",channel=2"});
  EXPECT_EQ(read.code, 2);
  EXPECT_NE(read.err.find("keinen Kanal 2"), std::string::npos) << read.err;
}

TEST(ReadCommand, NamesAFileForEachTrack) {
  // The track number goes in front of the extension, whose case is kept, and a directory stays as
  // it is. A name without an extension gets ".DAT".
  EXPECT_EQ(cli::TrackFileName("X.DAT", 1), "X-1.DAT");
  EXPECT_EQ(cli::TrackFileName("dir/card.dat", 3), "dir/card-3.dat");
  EXPECT_EQ(cli::TrackFileName("card", 2), "card-2.DAT");
}

TEST(WriteCommand, WritesARecordThatReadsBackAsItsText) {
  MsrEmulator device;
  // Track 2 already holds another text, so reading the new one back at the end proves that the
  // write replaced it.
  InsertCard(device);
  TempDir dir;
  ASSERT_EQ(RunCli({"encode", "--track", "2", "-o", dir.Path("X.DAT"), ";5412751234123456=2512101000000000?"}).code, 0);
  CliRun write;
  {
    CardHand hand(device, {SwipeIt()});
    // No --track is given here, yet the record is expected on track 2, the one it was encoded for.
    write = RunBinary(dir, "write --reader msr:" + device.path() + " X.DAT");
  }
  ASSERT_EQ(write.code, 0) << write.err;
  const devices::MsrCells track = device.Track(2);
  // The distance to the first 1 is the count of leading zeros. The record brings 22 of its own; if
  // the write put more in front of them, the count would be higher.
  EXPECT_EQ(std::find(track.begin(), track.end(), 1) - track.begin(), 22) << "the record's zeros, once";
  CliRun read;
  {
    CardHand hand(device, {SwipeIt()});
    read = RunCli({"read", "--show-pan", "--reader", "msr:" + device.path(), "--track", "2", "--json"});
  }
  ASSERT_EQ(read.code, 0) << read.err;
  EXPECT_EQ(json::parse(read.out)["tracks"][0]["text"], ";5412751234123456=2512101000000000?");
}

TEST(WriteCommand, VerifiesBySecondSwipeAndTellsALowCoercivityWriteThatDidNotTake) {
  testing_support::MsrConduct unaware;  // answers ESC 0 although the card stayed as it was
  unaware.writeErrorOnHighCoercivityCard = false;
  struct Case {
    const char* coercivity;
    testing_support::MsrConduct conduct;
    int code;
    const char* says;  // on standard output, or for a failure on standard error
  };
  // With "lo" on a high-coercivity card the write cannot take. If the device claims success, only
  // comparing after the second swipe finds out, which gives 1; if it reports the failure itself,
  // the write ends with 2 and advice to use "hi".
  const Case cases[] = {{"hi", {}, 0, "geprüft"},
                        {"lo", unaware, 1, "weicht ab"},
                        {"lo", {}, 2, "Schreibfehler bei LoCo: eine HiCo-Karte braucht hohe Koerzitivkraft; mit "
                                      "--coercivity hi noch einmal versuchen"}};
  for (const Case& c : cases) {
    // Powers up low, with a high-coercivity card.
    MsrEmulator device(MsrEmulator::Behaviour::kFaithful, MsrEmulator::Transport::kSerial, c.conduct);
    InsertCard(device);
    CliRun write;
    {
      // The first swipe writes and the second reads back for --verify.
      CardHand hand(device, {SwipeIt(), SwipeIt()});
      write = RunCli({"write", "--reader", "msr:" + device.path(), "--track", "3", "--coercivity", c.coercivity,
                      "--verify", "--text", ";99887766554433=2512?"});
    }
    EXPECT_EQ(write.code, c.code) << c.coercivity << ": " << write.err;
    // A failed write explains itself on standard error, but the result of a comparison, good or
    // bad, is on standard output.
    EXPECT_NE((c.code == 2 ? write.err : write.out).find(c.says), std::string::npos)
        << c.coercivity << ": " << write.out << write.err;
    // The command letter must be sent for "lo" as well, though the device is already in that state
    // when it powers up: x selects high and y low.
    EXPECT_NE(device.CommandLetters().find(c.coercivity[0] == 'h' ? 'x' : 'y'), std::string::npos);
  }
}

TEST(WriteCommand, ReadersThatCannotWriteAreRefused) {
  TempDir dir;
  ASSERT_EQ(RunCli({"encode", "--track", "2", "-o", dir.Path("X.DAT"), kTrack2}).code, 0);
  // T.wav is never made, so the refusal must depend on the kind of reader and come before any
  // attempt to open it. The record itself is valid and cannot be the cause.
  for (const std::string& reader : {"wav:" + dir.Path("T.wav"), std::string("alsa:default"), std::string("sim")}) {
    const CliRun write = RunCli({"write", "--reader", reader, dir.Path("X.DAT")});
    EXPECT_EQ(write.code, 2) << reader;
    EXPECT_NE(write.err.find("kann keine Karten schreiben"), std::string::npos) << write.err;
  }
  EXPECT_EQ(RunCli({"write", "--reader", "sim"}).code, 2) << "neither a file nor a text";
}

}  // namespace
