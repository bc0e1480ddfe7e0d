// The built program against a hostile user: numbers that are no numbers,
// recordings nobody could read back, damaged tracks that would give the card
// number away, signals, full disks and races over the output file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/binary_rig.h"
#include "cli/cli_rig.h"
#include "cli/plot_check.h"
#include "decode/track_building.h"
#include "flux/swipe_synthesiser.h"
#include "platform/wav_file.h"
#include "support/build_paths.h"

namespace {

using cli_testing::BinaryRun;
using cli_testing::RecordBytes;
using cli_testing::RunBinary;
using cli_testing::TempDir;
using nlohmann::json;
using plot_testing::SignalPath;

constexpr const char* kTrack2 = ";4539578763621486=2912101?";
// The digits a mask hides: seen anywhere, the number has leaked.
constexpr const char* kHiddenDigits = "876362";

void WriteCard(const TempDir& dir, const std::string& name) {
  dir.Write(name, RecordBytes(decode::BuildTrack(kTrack2, 2, 22).record));
}

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Every number option refuses what is not a finite number, before any work.
TEST(HostileBinary, NonFiniteNumbersAreUsageErrors) {
  TempDir dir;
  WriteCard(dir, "CARD.DAT");
  const char* calls[] = {
      "convert CARD.DAT out.wav --speed nan", "convert CARD.DAT out.wav --speed inf", "convert CARD.DAT out.wav --rate inf",
      "convert CARD.DAT out.wav --rate nan",  "plot CARD.DAT --von nan",             "plot CARD.DAT --bis -inf",
      "read --reader sim --timeout nan",      "read --reader sim --timeout inf",
  };
  for (const char* call : calls) {
    const BinaryRun run = RunBinary(dir, call);
    EXPECT_EQ(run.code, 2) << call;
    EXPECT_NE(run.err.find("muss"), std::string::npos) << call << ": " << run.err;
  }
  EXPECT_FALSE(dir.Exists("out.wav"));
  EXPECT_FALSE(dir.Exists("CARD.svg"));
}

// convert writes only what decode reads back: too slow a swipe (which would
// also be gigabytes), too fast one, too high a rate are refused at once; the
// speeds at the edge of what is allowed come back as the same track.
TEST(HostileBinary, ConvertWritesOnlyRecordingsDecodeReads) {
  TempDir dir;
  WriteCard(dir, "CARD.DAT");
  const char* refused[] = {"--speed 0.00001 --rate 192000", "--speed 1e6", "--rate 384000", "--speed 0.01"};
  for (const char* options : refused) {
    const BinaryRun run = RunBinary(dir, std::string("convert CARD.DAT out.wav ") + options);
    EXPECT_EQ(run.code, 2) << options;
    EXPECT_FALSE(dir.Exists("out.wav")) << options;
  }
  const struct {
    const char* options;
  } readable[] = {{"--speed 0.05"}, {"--speed 3.5"}, {"--speed 0.5 --rate 192000"}, {"--speed 0.6 --rate 8000"}};
  for (const auto& c : readable) {
    const BinaryRun run = RunBinary(dir, std::string("convert --force CARD.DAT out.wav ") + c.options);
    ASSERT_EQ(run.code, 0) << c.options << ": " << run.err;
    const BinaryRun decoded = RunBinary(dir, "decode --json --show-pan out.wav");
    EXPECT_EQ(decoded.code, 0) << c.options << ": " << decoded.err;
    EXPECT_EQ(json::parse(decoded.out)["tracks"][0]["text"], kTrack2) << c.options;
  }
}

struct DamagedTrack {
  const char* name;
  model::CardRecord record;
  int bitsPerChar;  // of the track's coding
};

std::vector<DamagedTrack> DamagedTracks() {
  const model::CardRecord clean = decode::BuildTrack(kTrack2, 2, 22).record;
  const size_t data = static_cast<size_t>(clean.decodeStart);
  model::CardRecord colon = clean;  // the eighth character's second data cell: '8' becomes ':'
  colon.bits[data + 7 * 5 + 1] ^= 1;
  model::CardRecord sentinel = clean;  // the start sentinel's first cell
  sentinel.bits[data] ^= 1;
  model::CardRecord slipped = clean;  // a cell lost in the ninth character
  std::copy(slipped.bits.begin() + static_cast<long>(data + 8 * 5 + 1), slipped.bits.end(),
            slipped.bits.begin() + static_cast<long>(data + 8 * 5));
  model::CardRecord cut = clean;  // the swipe ends after twelve characters
  std::fill(cut.bits.begin() + static_cast<long>(data + 12 * 5), cut.bits.end(), 0);
  return {{"Colon", colon, 5},
          {"StartSentinel", sentinel, 5},
          {"Slipped", slipped, 5},
          {"Cut", cut, 5},
          {"Spaces", decode::BuildTrack("%B4539 5787 6362 1486^MUSTER/MAX^2912101?", 1, 61).record, 7},
          {"InTheName", decode::BuildTrack("%B4539578763621486^4539578763621486^2912101?", 1, 61).record, 7}};
}

// The cells of three of the hidden digits ("636"), as the track's coding
// writes them: each character's bits from the lowest, then odd parity.
std::string CellsOf636(int bitsPerChar) {
  std::string cells;
  for (const char c : std::string("636")) {
    const int value = bitsPerChar == 5 ? c - '0' : c - ' ';
    int ones = 0;
    for (int bit = 0; bit < bitsPerChar - 1; ++bit) {
      cells += (value >> bit) & 1 ? '1' : '0';
      ones += (value >> bit) & 1;
    }
    cells += ones % 2 ? '0' : '1';
  }
  return cells;
}

// Whether the cells shown hold the pattern, read in either direction.
bool Holds(const std::string& shown, const std::string& pattern) {
  return shown.find(pattern) != std::string::npos ||
         shown.find(std::string(pattern.rbegin(), pattern.rend())) != std::string::npos;
}

std::string WithoutBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// Without --show-pan no output gives the hidden digits away: not the text,
// not the JSON, and not the cells shown (as a text of bits decoded again, or
// searched for the hidden digits' cells). With --show-pan the cells are there.
TEST(HostileBinary, ADamagedTrackDoesNotGiveTheNumberAway) {
  for (const DamagedTrack& t : DamagedTracks()) {
    TempDir dir;
    dir.Write("card.dat", RecordBytes(t.record));
    const BinaryRun text = RunBinary(dir, "decode card.dat");
    const BinaryRun js = RunBinary(dir, "decode --json card.dat");
    EXPECT_EQ(WithoutBlanks(text.out).find(kHiddenDigits), std::string::npos) << t.name << ": " << text.out;
    EXPECT_EQ(WithoutBlanks(js.out).find(kHiddenDigits), std::string::npos) << t.name << ": " << js.out;
    const std::string bits = json::parse(js.out)["tracks"][0]["bits"];
    const std::string pattern = CellsOf636(t.bitsPerChar);
    EXPECT_FALSE(Holds(bits, pattern)) << t.name << ": " << bits;
    for (char guess : {'0', '1'}) {
      std::string cells = bits;
      std::replace(cells.begin(), cells.end(), '*', guess);
      dir.Write("cells.txt", cells + "\n");
      const BinaryRun back = RunBinary(dir, "decode --show-pan cells.txt");
      EXPECT_EQ(WithoutBlanks(back.out).find(kHiddenDigits), std::string::npos) << t.name << ": " << back.out;
    }
    const json whole = json::parse(RunBinary(dir, "decode --json --show-pan card.dat").out)["tracks"][0];
    EXPECT_TRUE(Holds(whole["bits"], pattern)) << t.name;
  }
}

// The words of a picture, without its markup and blanks.
std::string SvgWords(const std::string& svg) {
  std::string words;
  bool inTag = false;
  for (char c : svg) {
    if (c == '<' || c == '>') {
      inTag = c == '<';
    } else if (!inTag && c != ' ' && c != '\n') {
      words += c;
    }
  }
  return words;
}

// plot of a recording holding the track twice: the hidden digits are in none
// of the picture's words, on a damaged track too, and the signal is
// flattened under them in every swipe in view: drawn over both swipes, the
// picture of the first and of the second show the same signal, and the
// second swipe alone, in the picture of the first, is not its whole signal.
TEST(HostileBinary, APlotDoesNotGiveTheNumberAway) {
  std::vector<DamagedTrack> tracks = DamagedTracks();
  tracks.push_back({"Clean", decode::BuildTrack(kTrack2, 2, 22).record, 5});
  for (const DamagedTrack& t : tracks) {
    TempDir dir;
    flux::SwipeSynthesis how;
    how.sampleRate = 22050;
    how.bitsPerInch = t.bitsPerChar == 7 ? 210 : 75;
    how.quietSeconds = 0.3;
    const std::vector<float> swipe =
        flux::SynthesiseSwipe({t.record.bits.begin(), t.record.bits.begin() + t.record.bitCount}, how);
    std::vector<float> samples = swipe;
    samples.insert(samples.end(), swipe.begin(), swipe.end());
    ASSERT_EQ(platform::WriteWav(dir.Path("two.wav"), samples, how.sampleRate), "");
    const auto signal = [&](const std::string& options) {
      const BinaryRun run = RunBinary(dir, "plot two.wav --force -o p.svg " + options);
      EXPECT_NE(run.code, 2) << t.name << ": " << run.err;
      return dir.Read("p.svg");
    };
    const std::string first = signal("--swipe 1 --from 0");
    EXPECT_EQ(SvgWords(first).find(kHiddenDigits), std::string::npos) << t.name;
    ASSERT_FALSE(SignalPath(first).empty()) << t.name;
    EXPECT_EQ(SignalPath(signal("--swipe 2 --from 0")), SignalPath(first)) << t.name;
    const std::string secondAlone = "--swipe 1 --from " + std::to_string(static_cast<double>(swipe.size()) / how.sampleRate);
    EXPECT_NE(SignalPath(signal(secondAlone)), SignalPath(signal(secondAlone + " --show-pan"))) << t.name;
    if (t.name == std::string("Clean")) {
      EXPECT_NE(SvgWords(signal("--swipe 1 --show-pan")).find(kHiddenDigits), std::string::npos);
    }
  }
}

// A file with the whole card is its owner's alone; a masked one is not; a
// replaced one keeps its mode.
TEST(HostileBinary, FilesHoldingACardAreCreatedPrivate) {
  TempDir dir;
  WriteCard(dir, "CARD.DAT");
  const struct {
    const char* call;
    const char* file;
    unsigned mode;
  } cases[] = {
      {"encode --track 2 -o new.dat ';4539578763621486=2912101?'", "new.dat", 0600},
      {"convert CARD.DAT c.dat", "c.dat", 0600},
      {"convert CARD.DAT c.txt", "c.txt", 0600},
      {"convert CARD.DAT c.wav", "c.wav", 0600},
      {"convert --show-pan CARD.DAT whole.json", "whole.json", 0600},
      {"convert CARD.DAT masked.json", "masked.json", 0644},
      {"plot --show-pan CARD.DAT -o whole.svg", "whole.svg", 0600},
      {"plot CARD.DAT -o masked.svg", "masked.svg", 0644},
      {"read --reader wav:c.wav -o r.dat", "r.dat", 0600},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunBinary(dir, c.call, "umask 022;").code, 0) << c.call;
    EXPECT_EQ(ModeOf(dir.Path(c.file)), c.mode) << c.call;
  }
  ::chmod(dir.Path("c.txt").c_str(), 0640);
  ASSERT_EQ(RunBinary(dir, "convert --force CARD.DAT c.txt", "umask 022;").code, 0);
  EXPECT_EQ(ModeOf(dir.Path("c.txt")), 0640u);
}

// A report that could not be written is no success.
TEST(HostileBinary, AFailedWriteToStandardOutputIsExitTwo) {
  TempDir dir;
  WriteCard(dir, "CARD.DAT");
  for (const char* redirection : {">/dev/full", ">&-"}) {
    for (const char* call : {"decode CARD.DAT", "decode --json CARD.DAT", "read --reader sim --json"}) {
      const BinaryRun run = RunBinary(dir, call, "", redirection);
      EXPECT_EQ(run.code, 2) << call << " " << redirection;
      EXPECT_EQ(run.err.rfind("magstripe: Standardausgabe: ", 0), 0u) << call << " " << redirection << ": " << run.err;
    }
  }
}

std::string Shell(const TempDir& dir, const std::string& script) {
  const std::string command = "cd '" + dir.Path("") + "' || exit 1; magstripe='" + testing_paths::kMagstripeBinary +
                              "'; { " + script + "; } </dev/null";
  std::system(command.c_str());
  return dir.Read("result");
}

// Two runs to the same new file without --force: one wins, the other is
// refused, never silently replaced.
TEST(HostileBinary, TwoRunsToOneNewFileNeverBothWin) {
  TempDir dir;
  WriteCard(dir, "CARD.DAT");
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::filesystem::remove(dir.Path("same.wav"));
    const std::string codes = Shell(dir,
                                    "{ \"$magstripe\" convert CARD.DAT same.wav 2>/dev/null; echo $? >a; } & "
                                    "{ \"$magstripe\" convert CARD.DAT same.wav 2>/dev/null; echo $? >b; } & "
                                    "wait; cat a b | sort | tr -d '\\n' >result");
    EXPECT_EQ(codes, "02") << attempt;
  }
}

// SIGINT, SIGTERM and SIGHUP at any moment of a write leave no temporary
// file behind: the output is there whole or not at all.
TEST(HostileBinary, AnEndingSignalLeavesNoTemporaryFile) {
  TempDir dir;
  WriteCard(dir, "CARD.DAT");
  for (const char* signal : {"INT", "TERM", "HUP"}) {
    for (int ms = 0; ms < 60; ms += 6) {
      std::filesystem::remove(dir.Path("slow.wav"));
      const std::string sleep = "0.0" + std::string(ms < 10 ? "0" : "") + std::to_string(ms);
      Shell(dir, "env --default-signal \"$magstripe\" convert CARD.DAT slow.wav --speed 0.05 --rate 192000 2>/dev/null & sleep " + sleep +
                     "; kill -" + signal + " $!; wait; ls >result");
      const std::string files = dir.Read("result");
      EXPECT_EQ(files.find(".tmp"), std::string::npos) << signal << " after " << ms << " ms: " << files;
    }
  }
}

// read -o keeps a record file and nothing else, and never in place of its input.
TEST(HostileBinary, ReadRefusesAnOutputThatIsTheInputOrAnotherFormat) {
  TempDir dir;
  WriteCard(dir, "CARD.DAT");
  ASSERT_EQ(RunBinary(dir, "convert CARD.DAT r.wav").code, 0);
  const std::string recording = dir.Read("r.wav");
  dir.Write("rec.dat", recording);  // a recording by its content, whatever its name
  const struct {
    const char* call;
    const char* message;
  } cases[] = {
      {"read --reader wav:rec.dat -o rec.dat --force", "magstripe: rec.dat ist die Eingabe\n"},
      {"read --reader wav:r.wav -o r.wav --force",
       "magstripe: r.wav: read -o schreibt Kartensätze (.dat); andere Formate schreibt convert\n"},
      {"read --reader wav:r.wav -o x.json",
       "magstripe: x.json: read -o schreibt Kartensätze (.dat); andere Formate schreibt convert\n"},
      {"read --reader wav:r.wav -o x.txt",
       "magstripe: x.txt: read -o schreibt Kartensätze (.dat); andere Formate schreibt convert\n"},
  };
  for (const auto& c : cases) {
    const BinaryRun run = RunBinary(dir, c.call);
    EXPECT_EQ(run.code, 2) << c.call;
    EXPECT_EQ(run.err, c.message);
  }
  EXPECT_EQ(dir.Read("r.wav"), recording);
  EXPECT_EQ(dir.Read("rec.dat"), recording);
  EXPECT_FALSE(dir.Exists("x.json"));
  EXPECT_FALSE(dir.Exists("x.txt"));
  EXPECT_EQ(RunBinary(dir, "read --reader wav:r.wav -o r").code, 0);
  EXPECT_EQ(dir.Read("r").size(), dir.Read("CARD.DAT").size());
}

TEST(HostileBinary, PlotToADashWritesStandardOutput) {
  TempDir dir;
  WriteCard(dir, "CARD.DAT");
  const BinaryRun run = RunBinary(dir, "plot CARD.DAT -o -");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out.rfind("<?xml", 0), 0u);
  EXPECT_NE(run.out.find("</svg>"), std::string::npos);
  EXPECT_FALSE(dir.Exists("-"));
}

// A file name's control characters never reach the terminal as they are.
TEST(HostileBinary, ControlCharactersOfAFileNameAreShownEscaped) {
  TempDir dir;
  WriteCard(dir, "a\x1b]0;x\x07" "b.dat");
  const BinaryRun decoded = RunBinary(dir, "decode \"$(printf 'a\\033]0;x\\007b.dat')\"");
  EXPECT_EQ(decoded.code, 0) << decoded.err;
  EXPECT_EQ(decoded.out.rfind("a\\x1b]0;x\\x07b.dat: ISO 5-Bit", 0), 0u) << decoded.out;
  const BinaryRun missing = RunBinary(dir, "decode \"$(printf 'c\\033[2Jd.dat')\"");
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err, "magstripe: c\\x1b[2Jd.dat: Datei oder Ordner nicht gefunden\n");
}

}  // namespace
