// The readers most people own: keyboard-wedge readers (their key events
// through a FIFO or a file of events), HID swipe readers (their reports),
// swipes typed on standard input, and texts of typed swipes. Each gives
// characters; the cells are built from them and say so.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>

#include "cli/cli_rig.h"
#include "support/build_paths.h"
#include "support/key_event_stream.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RunCli;
using cli_testing::TempDir;
using nlohmann::json;
using testing_support::HidReport;
using testing_support::KeyEventStream;

constexpr const char* kTrack1 = "%B6011000990139424^DOE/JANE^2712101000000000000?";
constexpr const char* kTrack2 = ";6011000990139424=2712101000000000?";
constexpr const char* kTrack3 = ";011234567890123445=724724100000000000030300?";

// Turns raw bytes into the string that TempDir's Write takes; zero bytes are kept because the
// length comes from the iterators.
std::string Bytes(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A FIFO whose writer hands over the bytes in pieces, as a device's reads
// come, once the reader has opened it.
class FeedingFifo {
 public:
  // piece must be above 0, or the loop below would never advance. With no bytes at all the writer
  // just opens and closes, which looks like a device that went away.
  FeedingFifo(const TempDir& dir, std::vector<uint8_t> bytes, size_t piece)
      : path_(dir.Path("reader.fifo")) {
    EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    // Holds for the whole process from here on. Without it, writing after the reader has closed
    // would kill the test program; with it, write fails and the loop stops.
    std::signal(SIGPIPE, SIG_IGN);  // a reader that has all it wants may close early
    writer_ = std::thread([this, bytes = std::move(bytes), piece] {
      const int fd = ::open(path_.c_str(), O_WRONLY);  // waits for the reader
      for (size_t at = 0; fd >= 0 && at < bytes.size(); at += piece) {
        if (::write(fd, bytes.data() + at, std::min(piece, bytes.size() - at)) < 0) break;
        // The pause gives the reader time to take each piece by itself; otherwise the pipe could
        // hand over several pieces in one read.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      if (fd >= 0) ::close(fd);
    });
  }
  // The thread uses path_ through this, so it has to end before the members are destroyed.
  ~FeedingFifo() { writer_.join(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::thread writer_;
};

// Expects tracks 1, 2, 3 and so on in order, each clean and marked as rebuilt from characters.
// Just the number of texts is used, so a caller that wants the characters checked compares them
// itself. The ASSERT leaves this helper, not the calling test.
void ExpectTracks(const json& doc, const std::vector<std::string>& texts) {
  ASSERT_EQ(doc["tracks"].size(), texts.size()) << doc.dump();
  for (size_t i = 0; i < texts.size(); ++i) {
    const json& track = doc["tracks"][i];
    EXPECT_EQ(track["track"], i + 1);
    EXPECT_EQ(track["status"], "ok") << track.dump();
    EXPECT_EQ(track["cells_rebuilt"], true);
  }
}

// Pieces of 7 bytes cut through the key events, so the reader has to join partial events. Enter
// comes after all three tracks and ends the swipe.
TEST(KeyboardWedgeReader, ASwipeSplitOverManyWritesReadsEveryTrack) {
  TempDir dir;
  const std::string typed = std::string(kTrack1) + kTrack2 + kTrack3;
  FeedingFifo fifo(dir, KeyEventStream().Type(typed).Enter().bytes(), 7);
  const CliRun run = RunCli({"read", "--reader", "kbd:" + fifo.path(), "--json", "--show-pan", "--timeout", "20"});
  ASSERT_EQ(run.code, 0) << run.err;
  const json doc = json::parse(run.out);
  ExpectTracks(doc, {kTrack1, kTrack2, kTrack3});
  EXPECT_EQ(doc["tracks"][0]["text"], kTrack1);
  EXPECT_EQ(doc["tracks"][1]["text"], kTrack2);
  EXPECT_EQ(doc["tracks"][2]["text"], kTrack3);
  EXPECT_EQ(doc["tracks"][1]["fields"]["pan"], "6011000990139424");
}

// Shows that masking concerns the printed line and not the record: K.DAT keeps the whole number,
// which decode prints with --show-pan.
TEST(KeyboardWedgeReader, AFileOfEventsIsReadLikeTheDeviceAndMasksTheNumber) {
  TempDir dir;
  dir.Write("keys.bin", Bytes(KeyEventStream().Type(kTrack2).Enter().bytes()));
  const CliRun run = RunCli({"read", "--reader", "kbd:" + dir.Path("keys.bin"), "-o", dir.Path("K.DAT")});
  ASSERT_EQ(run.code, 0) << run.err;
  // Compares the output up to its first newline; the note about rebuilt cells is looked for
  // separately.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "kbd:" + dir.Path("keys.bin") + ", Spur 2: ISO 5-Bit, vorwärts, LRC gut: ;601100******9424=2712101000000000?");
  EXPECT_NE(run.out.find("Zellen aus den Zeichen des Lesers gebaut, nicht gemessen"), std::string::npos);
  // The saved record decodes as the card would.
  const CliRun decoded = RunCli({"decode", dir.Path("K.DAT"), "--show-pan"});
  EXPECT_EQ(decoded.code, 0);
  EXPECT_NE(decoded.out.find(kTrack2), std::string::npos) << decoded.out;
}

TEST(HidSwipeReader, AReportWithThreeTracksAndOneWithAnUnreadTrack) {
  TempDir dir;
  // Track 2 comes without its sentinels, as some readers send it.
  dir.Write("clean.bin", Bytes(HidReport({kTrack1, "6011000990139424=2712101000000000", kTrack3})));
  const CliRun clean = RunCli({"read", "--reader", "hid:" + dir.Path("clean.bin"), "--json"});
  ASSERT_EQ(clean.code, 0) << clean.err;
  // Track 2 passes as clean although it was sent bare, so its sentinels were added before the
  // cells were built.
  ExpectTracks(json::parse(clean.out), {kTrack1, kTrack2, kTrack3});

  // The second list holds one flag per track, and the 1 marks track 2 as not read. That track
  // keeps its place in the result with status read_error, and one such track is enough for exit
  // code 1.
  dir.Write("unread.bin", Bytes(HidReport({kTrack1, "", kTrack3}, {0, 1, 0})));
  const CliRun unread = RunCli({"read", "--reader", "hid:" + dir.Path("unread.bin"), "--json"});
  EXPECT_EQ(unread.code, 1);
  const json doc = json::parse(unread.out);
  ASSERT_EQ(doc["tracks"].size(), 3u);
  EXPECT_EQ(doc["tracks"][0]["status"], "ok");
  EXPECT_EQ(doc["tracks"][1]["status"], "read_error");
  EXPECT_EQ(doc["tracks"][1]["read_error"], "der Leser meldet Spur 2 als nicht gelesen");
  EXPECT_EQ(doc["tracks"][2]["status"], "ok");
}

// This reader takes standard input, so the program runs through a shell that redirects a file into
// it. Both tracks are typed, but --track 2 leaves the second as the first line of output.
TEST(TypedReader, ASwipeTypedOnStandardInputIsRead) {
  TempDir dir;
  dir.Write("typed.txt", std::string(kTrack1) + kTrack2 + "\n");
  const std::string command = "cd '" + dir.Path("") + "' && '" + testing_paths::kMagstripeBinary +
                              "' read --reader typed --track 2 --show-pan <typed.txt >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  // system returns a wait status, and the exit code in it has meaning only if the program ended
  // normally.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << dir.Read("err.txt");
  EXPECT_EQ(dir.Read("out.txt").substr(0, dir.Read("out.txt").find('\n')),
            std::string("typed, Spur 2: ISO 5-Bit, vorwärts, LRC gut: ") + kTrack2);
}

// Swipes are numbered by content, so the empty line does not count, and "%E?;E?" is a swipe whose
// two tracks the reader could not read. They stay in the list as errors and make the exit code 1.
// The lone last track is masked like a card number: of its 18 digits the first eight and the last
// four remain.
TEST(TypedSwipes, ATextOfSeveralSwipesDecodesEveryTrackAndKeepsTheUnreadOnes) {
  TempDir dir;
  // A lone ";...?" is track 2, whatever it holds.
  dir.Write("swipes.txt", std::string(kTrack1) + kTrack2 + "\n\n%E?;E?\r\n" + kTrack3 + "\n");
  const CliRun run = RunCli({"decode", dir.Path("swipes.txt")});
  EXPECT_EQ(run.code, 1);
  const std::string file = dir.Path("swipes.txt");
  for (const std::string& line :
       {file + ", Durchzug 1, Spur 1: ISO 7-Bit, vorwärts, LRC gut: %B601100******9424^DOE/JANE^2712101000000000000?",
        file + ", Durchzug 1, Spur 2: ISO 5-Bit, vorwärts, LRC gut: ;601100******9424=2712101000000000?",
        file + ", Durchzug 2, Spur 1: Lesefehler: der Leser meldet Spur 1 als nicht gelesen",
        file + ", Durchzug 2, Spur 2: Lesefehler: der Leser meldet Spur 2 als nicht gelesen",
        file + ", Durchzug 3, Spur 2: ISO 5-Bit, vorwärts, LRC gut: ;01123456******3445=724724100000000000030300?"}) {
    EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << line << "\n" << run.out;
  }
}

// Each case must end with code 2 and a message that starts with the reader's name as given. The
// inputs are a key without a character (F5, code 63), more characters than a swipe may have, a
// report of the wrong length, a report without tracks, one with bytes that are not card
// characters, and a path that does not exist.
TEST(EverydayReaders, BadInputIsRefusedNamingTheReader) {
  TempDir dir;
  KeyEventStream endless;
  for (int i = 0; i < 10000; ++i) endless.Type("4");
  dir.Write("unmapped.bin", Bytes(KeyEventStream().Type(";12").Key(KEY_F5).Type("?").Enter().bytes()));
  dir.Write("endless.bin", Bytes(endless.Enter().bytes()));
  dir.Write("short.bin", std::string(300, '\0'));
  dir.Write("blank.bin", Bytes(HidReport({"", "", ""})));
  dir.Write("cipher.bin", Bytes(HidReport({"\x81\x07\xfe", "", ""})));
  const struct {
    std::string reader;
    std::string message;
  } cases[] = {
      {"kbd:" + dir.Path("unmapped.bin"), "Taste mit Code 63 gibt im US-Layout der Kartenleser kein Zeichen"},
      {"kbd:" + dir.Path("endless.bin"), "mehr als 512 Zeichen in einem Durchzug"},
      {"hid:" + dir.Path("short.bin"), "Bericht mit 300 Bytes statt 337"},
      {"hid:" + dir.Path("blank.bin"),
       "nichts gelesen (der Leser nennt die Karte: ISO/ABA): die Karte ist vielleicht nicht nach ISO codiert"},
      {"hid:" + dir.Path("cipher.bin"), "verschlüsselt der Leser?"},
      {"kbd:" + dir.Path("none"), "gibt es nicht"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli({"read", "--reader", c.reader, "--timeout", "5"});
    EXPECT_EQ(run.code, 2) << c.reader;
    // rfind with position 0 tests for a prefix: it can match only at the very start.
    EXPECT_EQ(run.err.rfind("magstripe: " + c.reader + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(EverydayReaders, ADeviceThatGoesAwayDuringTheReadEndsIt) {
  TempDir dir;
  // The writer opens and closes again before any swipe is whole.
  FeedingFifo fifo(dir, KeyEventStream().Type(";12").bytes(), 24);
  const CliRun run = RunCli({"read", "--reader", "kbd:" + fifo.path(), "--timeout", "20"});
  // What came before the device went is the swipe, cut short: not clean.
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(run.out.rfind("kbd:" + fifo.path() + ", Spur 2: ", 0), 0u) << run.out;
  EXPECT_EQ(run.out.find("LRC gut"), std::string::npos) << run.out;

  // A second directory, because the FIFO's name is fixed and mkfifo fails on an existing path.
  TempDir empty;
  // Not a single key arrives before the close, so there is no partial swipe to report and the read
  // fails with code 2, unlike the case above.
  FeedingFifo nothing(empty, {}, 1);
  const CliRun gone = RunCli({"read", "--reader", "kbd:" + nothing.path(), "--timeout", "20"});
  EXPECT_EQ(gone.code, 2);
  EXPECT_NE(gone.err.find("ist nicht mehr da"), std::string::npos) << gone.err;
}

// The refusal depends on the kind of reader, so the test expects this message and not one about
// opening the device, whether or not the paths exist on the machine.
TEST(EverydayReaders, TheyCannotWrite) {
  TempDir dir;
  for (const char* reader : {"kbd:/dev/input/event0", "hid:/dev/hidraw0", "typed"}) {
    const CliRun run = RunCli({"write", "--reader", reader, "--text", ";1?"});
    EXPECT_EQ(run.code, 2) << reader;
    EXPECT_NE(run.err.find("kann keine Karten schreiben"), std::string::npos) << run.err;
  }
}

}  // namespace
