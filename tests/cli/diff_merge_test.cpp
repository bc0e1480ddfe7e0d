/*
 * Drives the diff, merge, decode and convert commands through RunCli on files in a temporary
 * directory and checks exit codes, printed text and JSON. Most inputs are synthetic reads: BitLine
 * turns a card text into a line of 0 and 1 cells with a chosen lead-in, direction and set of
 * damaged cells, so a test knows exactly which cell or character has to be reported. The .mag
 * tests start from a literal file or from a record that encode made. Exit code 0 stands for a
 * clean or equal result, 1 for a difference or doubt, and 2 for a refused input or output.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_rig.h"
#include "decode/track_building.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RunCli;
using cli_testing::TempDir;
using nlohmann::json;

// 35 characters, and the LRC makes 36. Positions in reports count from 1: ";" is 1, the card
// number 2 to 17, "=" 18, the expiry 19 to 22, and the LRC 36.
constexpr const char* kTrack2 = ";5555555555554444=2705201123400001?";
constexpr const char* kTrack1 = "%B4111111111111111^MUSTERMANN/ERIKA^2912101000000?";

// A track's cells as a line of a bit text: leadIn zeros, the track, 20 zeros;
// read backwards when reversed; the given cells (counted in the track) flipped.
std::string BitLine(const char* text, int track, int leadIn, bool reversed = false, std::vector<int> flipped = {}) {
  // Built with no leading zeros, so cell 0 is the start sentinel's first cell. That is what lets a
  // test write a damaged cell as character * 5 + cell on track 2, with both counted from 0.
  const decode::TrackBuild b = decode::BuildTrack(text, track, 0);
  EXPECT_FALSE(b.error);
  std::string cells(static_cast<size_t>(leadIn), '0');
  for (int i = 0; i < b.record.bitCount; ++i) {
    const bool flip = std::find(flipped.begin(), flipped.end(), i) != flipped.end();
    // The two comparisons act as an exclusive or: a listed cell comes out inverted, any other as
    // built.
    cells += (b.record.bits[static_cast<size_t>(i)] != 0) != flip ? '1' : '0';
  }
  cells += std::string(20, '0');
  // Reversing comes last, so flipped still counts cells in reading order, and a reversed line
  // begins with the 20 trailing zeros and ends with the lead-in.
  if (reversed) std::reverse(cells.begin(), cells.end());
  return cells + "\n";
}

// A.DAT has the lead-in that encode gives it, b.txt has 57 zeros and runs backwards. Diff has to
// find the start sentinel in both and turn B round before it compares cells, and say so in the
// text and in the JSON.
TEST(Diff, TwoReadsDifferingOnlyInLeadInAndDirectionAreTheSame) {
  TempDir dir;
  ASSERT_EQ(RunCli({"encode", "--track", "2", "-o", dir.Path("A.DAT"), kTrack2}).code, 0);
  dir.Write("b.txt", BitLine(kTrack2, 2, 57, true));
  const CliRun text = RunCli({"diff", dir.Path("A.DAT"), dir.Path("b.txt")});
  EXPECT_EQ(text.code, 0) << text.out << text.err;
  EXPECT_NE(text.out.find("gleich (an den Startzeichen ausgerichtet, B rückwärts gelesen)"), std::string::npos) << text.out;
  const CliRun asJson = RunCli({"diff", "--json", dir.Path("A.DAT"), dir.Path("b.txt")});
  EXPECT_EQ(asJson.code, 0);
  const json doc = json::parse(asJson.out);
  EXPECT_EQ(doc["same"], true);
  EXPECT_EQ(doc["tracks"][0]["b_reversed"], true);
  EXPECT_EQ(doc["tracks"][0]["aligned_by"], "start_sentinel");
}

// One digit of the expiry differs, 2705 against 2805. It is at position 20, so its cells are 96 to
// 100 counted from 1 (19 * 5 + 1). Code 1 means that the files were read but differ.
TEST(Diff, OneChangedCharacterIsNamedWithItsPositionFieldAndCells) {
  TempDir dir;
  dir.Write("a.txt", BitLine(kTrack2, 2, 22));
  dir.Write("b.txt", BitLine(";5555555555554444=2805201123400001?", 2, 30));
  const CliRun run = RunCli({"diff", "--json", dir.Path("a.txt"), dir.Path("b.txt")});
  EXPECT_EQ(run.code, 1) << run.err;
  const json t = json::parse(run.out)["tracks"][0];
  EXPECT_EQ(t["same"], false);
  EXPECT_EQ(t["chars"], json::parse(R"([{"position": 20, "a": "7", "b": "8"}])"));
  EXPECT_EQ(t["fields"], json::parse(R"([{"field": "expiry", "a": "2705", "b": "2805"}])"));
  // '7' is 11100 and '8' 00010 (4 data bits from the lowest, then odd parity), then the LRC's cells.
  ASSERT_GE(t["cells"].size(), 2u);
  // 11100 and 00010 differ in their first four cells and share the last, hence one run of 4
  // starting at 96. The LRC covers the changed digit too, which is why at least one more run
  // follows.
  EXPECT_EQ(t["cells"][0], json::parse(R"({"first": 96, "count": 4})"));
  const CliRun text = RunCli({"diff", dir.Path("a.txt"), dir.Path("b.txt")});
  EXPECT_NE(text.out.find("  Zeichen 20: '7' → '8'\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("  gültig bis: '2705' → '2805'\n"), std::string::npos) << text.out;
}

// The ninth digit of the number differs, at position 11 after "%B" and eight digits. It lies in
// the masked middle, so both sides print "*": the position is reported without giving the digit
// away.
TEST(Diff, AChangedDigitOfTheCardNumberIsShownOnlyWithShowPan) {
  TempDir dir;
  dir.Write("a.txt", BitLine(kTrack1, 1, 61));
  dir.Write("b.txt", BitLine("%B4111111191111111^MUSTERMANN/ERIKA^2912101000000?", 1, 10, true));
  const json masked = json::parse(RunCli({"diff", "--json", dir.Path("a.txt"), dir.Path("b.txt")}).out);
  EXPECT_EQ(masked["tracks"][0]["chars"], json::parse(R"([{"position": 11, "a": "*", "b": "*"}])"));
  EXPECT_EQ(masked["tracks"][0]["fields"][0]["a"], "411111******1111");
  const json shown = json::parse(RunCli({"diff", "--json", "--show-pan", dir.Path("a.txt"), dir.Path("b.txt")}).out);
  EXPECT_EQ(shown["tracks"][0]["chars"], json::parse(R"([{"position": 11, "a": "1", "b": "9"}])"));
}

// No start sentinel can be relied on here, so the reads are matched cell by cell. The second file
// holds the same cells backwards with other zeros around them and must still count as the same.
TEST(Diff, ATrackWithoutIsoCodingIsLinedUpByItsCells) {
  TempDir dir;
  const std::string stream = "0011010111110100111111110000000000000000000011111111111111000000000000111000100000010100001";
  std::string reversed = std::string(9, '0') + stream + "0000";
  std::reverse(reversed.begin(), reversed.end());
  std::string changed = stream;
  // Inverts one cell whatever its value. The stream's first 1 is at index 2, so index 60 becomes
  // cell 60 - 2 + 1 = 59 in the report, and the different numbers of zeros before the stream drop
  // out.
  changed[60] = changed[60] == '1' ? '0' : '1';
  dir.Write("a.txt", "0000" + stream + "\n");
  dir.Write("b.txt", reversed + "\n");
  dir.Write("c.txt", "0" + changed + "\n");
  const json same = json::parse(RunCli({"diff", "--json", dir.Path("a.txt"), dir.Path("b.txt")}).out);
  EXPECT_EQ(same["same"], true);
  EXPECT_EQ(same["tracks"][0]["aligned_by"], "cells");
  const json other = json::parse(RunCli({"diff", "--json", dir.Path("a.txt"), dir.Path("c.txt")}).out);
  EXPECT_EQ(other["tracks"][0]["cells"], json::parse(R"([{"first": 59, "count": 1}])"));  // the first 1 cell is 1
}

TEST(Diff, AnUnreadableInputIsAFileError) {
  TempDir dir;
  dir.Write("a.txt", BitLine(kTrack2, 2, 22));
  const CliRun run = RunCli({"diff", dir.Path("a.txt"), dir.Path("missing.txt")});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("missing.txt"), std::string::npos);
}

// Each read has one flipped cell in a different character: indexes 4, 12 and 25. Every character
// is therefore intact in at least two reads, and the majority restores the text although no single
// read decodes cleanly.
TEST(Merge, ThreeDamagedReadsMergeIntoACleanTrack) {
  TempDir dir;
  dir.Write("1.txt", BitLine(kTrack2, 2, 22, false, {4 * 5 + 1}));
  dir.Write("2.txt", BitLine(kTrack2, 2, 35, true, {12 * 5 + 3}));
  dir.Write("3.txt", BitLine(kTrack2, 2, 8, false, {25 * 5}));
  for (const char* f : {"1.txt", "2.txt", "3.txt"}) EXPECT_EQ(RunCli({"decode", dir.Path(f)}).code, 1) << f;
  const CliRun run = RunCli({"merge", "--show-pan", dir.Path("1.txt"), dir.Path("2.txt"), dir.Path("3.txt"), "-o",
                             dir.Path("M.DAT")});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find(std::string("LRC gut: ") + kTrack2), std::string::npos) << run.out;
  // One digit per character says how many reads agree on it: 3 everywhere except at the damaged
  // characters, where 2 remain. Indexes count from 0 here, as in the flipped cells above.
  std::string agreeing(std::string(kTrack2).size() + 1, '3');  // the LRC too
  for (size_t damaged : {4, 12, 25}) agreeing[damaged] = '2';
  EXPECT_NE(run.out.find("Stimmen je Zeichen: " + agreeing + "\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Ergebnis: sicher"), std::string::npos);
  const json saved = json::parse(RunCli({"decode", "--json", "--show-pan", dir.Path("M.DAT")}).out);
  EXPECT_EQ(saved["tracks"][0]["text"], kTrack2);
  EXPECT_EQ(saved["tracks"][0]["status"], "ok");
}

// Both lines are sound tracks, so neither parity nor LRC can decide between them, and one vote
// against one is no majority. The doubtful positions are the differing digit, 20, and the LRC that
// follows from it, 36.
TEST(Merge, TwoReadsThatDisagreeStayInDoubt) {
  TempDir dir;
  // Two lines in one file count as two reads, just as separate files do.
  dir.Write("reads.txt", BitLine(kTrack2, 2, 22) + BitLine(";5555555555554444=2805201123400001?", 2, 22));
  const CliRun run = RunCli({"merge", "--json", dir.Path("reads.txt")});
  EXPECT_EQ(run.code, 1);
  const json t = json::parse(run.out)["tracks"][0];
  EXPECT_EQ(t["status"], "doubtful");
  EXPECT_EQ(t["merge"]["ok"], false);
  EXPECT_EQ(t["merge"]["doubtful"], json::parse("[20, 36]"));
  EXPECT_EQ(t["merge"]["reads"], 2);
}

// The shape of the files card emulators load, as another tool writes them.
constexpr const char* kForeignMag =
    "Filetype: Flipper Mag device\r\n"
    "Version: 1\r\n"
    "# Mag device track data\r\n"
    "Track 1: %B4111111111111111^MUSTERMANN/ERIKA^2912101000000?\r\n"
    "Track 2: ;5555555555554444=2705201123400001?\r\n"
    "Track 3: \r\n";

// The lines end in CR LF and track 3 is empty. The line ends must not get into the text, and the
// empty track gives no entry, so two tracks remain.
TEST(MagFile, OneWrittenByAnotherToolDecodes) {
  TempDir dir;
  dir.Write("card.mag", kForeignMag);
  const CliRun run = RunCli({"decode", "--json", "--show-pan", dir.Path("card.mag")});
  EXPECT_EQ(run.code, 0) << run.err;
  const json tracks = json::parse(run.out)["tracks"];
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0]["text"], kTrack1);
  EXPECT_EQ(tracks[1]["text"], kTrack2);
  EXPECT_EQ(RunCli({"diff", dir.Path("card.mag"), dir.Path("card.mag")}).code, 0);
}

// The copy is written with plain LF ends but otherwise keeps the lines, including the empty track
// 3.
TEST(MagFile, RoundTripsWithShowPanAndIsPrivate) {
  TempDir dir;
  dir.Write("card.mag", kForeignMag);
  const CliRun out = RunCli({"convert", "--show-pan", dir.Path("card.mag"), dir.Path("copy.mag")});
  ASSERT_EQ(out.code, 0) << out.err;
  EXPECT_EQ(dir.Read("copy.mag"),
            "Filetype: Flipper Mag device\nVersion: 1\n# Mag device track data\n"
            "Track 1: %B4111111111111111^MUSTERMANN/ERIKA^2912101000000?\n"
            "Track 2: ;5555555555554444=2705201123400001?\nTrack 3: \n");
  struct stat st {};
  ASSERT_EQ(::stat(dir.Path("copy.mag").c_str(), &st), 0);
  // The file holds the whole card number, so only its owner may read or write it.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(RunCli({"diff", dir.Path("card.mag"), dir.Path("copy.mag")}).code, 0);
}

// Stars cannot be turned back into digits, so decode refuses the file and names the option that
// would have kept the number whole.
TEST(MagFile, WithoutShowPanTheNumberIsMaskedAndCannotBeReadBack) {
  TempDir dir;
  ASSERT_EQ(RunCli({"encode", "--track", "2", "-o", dir.Path("T.DAT"), kTrack2}).code, 0);
  ASSERT_EQ(RunCli({"convert", dir.Path("T.DAT"), dir.Path("t.mag")}).code, 0);
  EXPECT_NE(dir.Read("t.mag").find("Track 2: ;555555******4444=2705201123400001?\n"), std::string::npos);
  const CliRun back = RunCli({"decode", dir.Path("t.mag")});
  EXPECT_EQ(back.code, 2);
  EXPECT_NE(back.err.find("--show-pan"), std::string::npos) << back.err;
}

// Cell 21 belongs to the fifth character, whose parity then fails. A .mag file holds characters
// and not cells, so the damage could not be seen in it; convert refuses and leaves no file behind.
TEST(MagFile, ADoubtfulTrackIsNotWritten) {
  TempDir dir;
  dir.Write("bad.txt", BitLine(kTrack2, 2, 22, false, {21}));
  const CliRun run = RunCli({"convert", "--show-pan", dir.Path("bad.txt"), dir.Path("bad.mag")});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("Paritätsfehler"), std::string::npos) << run.err;
  EXPECT_FALSE(dir.Exists("bad.mag"));
}

// The number starts with the issuer 636010 and is no payment card number, so it is printed whole
// without --show-pan.
TEST(MagFile, ALicenceTrackIsNamedAndItsNumberNotMasked) {
  TempDir dir;
  dir.Write("licence.mag", "Filetype: Flipper Mag device\nVersion: 1\nTrack 2: ;6360100462172082009=2101198299090=?\n");
  const CliRun run = RunCli({"decode", dir.Path("licence.mag")});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("Führerschein (AAMVA Spur 2): Herausgeber 636010, Nummer 0462172082009"), std::string::npos)
      << run.out;
}

}  // namespace
