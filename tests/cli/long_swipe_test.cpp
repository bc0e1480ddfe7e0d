// A swipe longer than the stretch of sound the decoder searches at once is
// heard in pieces: every output that reads such a recording says so, and a
// piece is never a clean read.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/binary_rig.h"
#include "cli/schema_subset.h"
#include "decode/track_building.h"
#include "flux/swipe_synthesiser.h"
#include "platform/wav_file.h"
#include "support/build_paths.h"

namespace {

using cli_testing::BinaryRun;
using cli_testing::RunBinary;
using cli_testing::TempDir;
using nlohmann::json;

constexpr const char* kTrack2 = ";4539578763621486=2912101?";
constexpr int kRate = 48000;

// Track 2 swiped at speed (m/s) after quiet seconds of quiet.
std::string SwipeWav(double speed, double quiet) {
  const model::CardRecord record = decode::BuildTrack(kTrack2, 2, 22).record;
  std::vector<uint8_t> cells(record.bits.begin(), record.bits.begin() + record.bitCount);
  cells.resize(cells.size() + 20, 0);
  flux::SwipeSynthesis how;
  how.sampleRate = kRate;
  how.metresPerSecond = speed;
  how.quietSeconds = quiet;
  const std::vector<uint8_t> bytes = platform::WavBytes(flux::SynthesiseSwipe(cells, how), kRate);
  return std::string(bytes.begin(), bytes.end());
}

struct SwipeCase {
  const char* name;
  double speed;  // m/s
  double quiet;  // seconds before the swipe (and after it)
  bool pieces;   // longer than the decoder searches at once
};

// About 7 s of swipe; a swipe of 2.3 s and one of 3.4 s after 3.7 s of quiet,
// which the quiet must not push across the bound; a swipe at the usual speed.
const SwipeCase kSwipes[] = {{"SevenSeconds", 0.01, 0.1, true},
                             {"AfterLongQuiet", 0.03, 3.7, false},
                             {"SlowAfterLongQuiet", 0.02, 3.7, false},
                             {"Usual", 0.5, 0.1, false}};

// decode, text and JSON: a piece says so and is never ok; a whole swipe
// after a long quiet is read whole.
TEST(LongSwipe, DecodeSaysATrackIsAPiece) {
  const json schema =
      json::parse(std::ifstream(std::string(testing_paths::kSourceDir) + "/src/report/decode-output.schema.json"));
  for (const SwipeCase& c : kSwipes) {
    TempDir dir;
    dir.Write("swipe.wav", SwipeWav(c.speed, c.quiet));
    const BinaryRun js = RunBinary(dir, "decode --json --show-pan swipe.wav");
    EXPECT_EQ(js.code, c.pieces ? 1 : 0) << c.name << ": " << js.err;
    const json document = json::parse(js.out);
    EXPECT_TRUE(schema_testing::Validate(schema, document).empty()) << c.name << ": " << js.out;
    const json tracks = document["tracks"];
    ASSERT_FALSE(tracks.empty()) << c.name;
    if (!c.pieces) {
      ASSERT_EQ(tracks.size(), 1u) << c.name << ": " << js.out;
      EXPECT_EQ(tracks[0]["status"], "ok") << c.name;
      EXPECT_EQ(tracks[0]["text"], kTrack2) << c.name;
      EXPECT_FALSE(tracks[0].contains("cut_swipe")) << c.name;
    }
    const BinaryRun text = RunBinary(dir, "decode swipe.wav");
    EXPECT_EQ(text.code, js.code) << c.name;
    size_t notes = 0;
    for (size_t at = text.out.find("nur ein Stück des Durchzugs"); at != std::string::npos;
         at = text.out.find("nur ein Stück des Durchzugs", at + 1)) {
      ++notes;
    }
    for (const json& track : c.pieces ? tracks : json::array()) {
      EXPECT_EQ(track["status"], "cut_swipe") << c.name << ": " << track.dump();
      EXPECT_NE(track["cut_swipe"].get<std::string>().find("länger als 4 s ohne Pause"), std::string::npos) << c.name;
    }
    EXPECT_EQ(notes, c.pieces ? tracks.size() : 0) << c.name << ": " << text.out;
    const bool warned = text.err.rfind("magstripe: swipe.wav: Durchzug 1: nur ein Stück des Durchzugs", 0) == 0;
    EXPECT_EQ(warned, c.pieces) << c.name << ": " << text.err;
  }
}

// The same recording through the reader wav:, plot and convert.
TEST(LongSwipe, ReaderAndPlotSayTheSwipeIsAPiece) {
  TempDir dir;
  dir.Write("slow.wav", SwipeWav(kSwipes[0].speed, kSwipes[0].quiet));
  dir.Write("usual.wav", SwipeWav(kSwipes[3].speed, kSwipes[3].quiet));
  const BinaryRun read = RunBinary(dir, "read --reader wav:slow.wav --json --timeout 5");
  EXPECT_EQ(read.code, 1) << read.err;
  EXPECT_EQ(json::parse(read.out)["tracks"][0]["status"], "cut_swipe") << read.out;
  const BinaryRun readText = RunBinary(dir, "read --reader wav:slow.wav --timeout 5");
  EXPECT_EQ(readText.code, 1);
  EXPECT_NE(readText.out.find("nur ein Stück des Durchzugs"), std::string::npos) << readText.out;
  const BinaryRun usual = RunBinary(dir, "read --reader wav:usual.wav --json --timeout 5");
  EXPECT_EQ(usual.code, 0) << usual.err;
  EXPECT_EQ(json::parse(usual.out)["tracks"][0]["status"], "ok");

  const BinaryRun plot = RunBinary(dir, "plot slow.wav -o slow.svg");
  EXPECT_EQ(plot.code, 1) << plot.err;
  EXPECT_NE(plot.err.find("nur ein Stück des Durchzugs"), std::string::npos) << plot.err;
  EXPECT_NE(dir.Read("slow.svg").find("nur ein Stück des Durchzugs"), std::string::npos);
  const BinaryRun usualPlot = RunBinary(dir, "plot usual.wav -o usual.svg");
  EXPECT_EQ(usualPlot.code, 0) << usualPlot.err;
  EXPECT_EQ(dir.Read("usual.svg").find("nur ein Stück"), std::string::npos);

  const BinaryRun converted = RunBinary(dir, "convert slow.wav cells.txt");
  EXPECT_NE(converted.err.find("slow.wav: Durchzug 2: nur ein Stück des Durchzugs"), std::string::npos) << converted.err;
  EXPECT_EQ(RunBinary(dir, "convert usual.wav usual.txt").err, "");
}

// A text report with each track's label cut off its first line.
std::string WithoutLabels(const std::string& report) {
  std::string kept;
  size_t from = 0;
  while (from < report.size()) {
    const size_t end = report.find('\n', from) + 1;
    const std::string line = report.substr(from, end - from);
    kept += line.rfind("  ", 0) == 0 ? line : line.substr(line.find(": ") + 2);
    from = end;
  }
  return kept;
}

// decode --json of a piece, read again (whole or masked), is still a piece.
TEST(LongSwipe, APieceStaysAPieceInItsDocument) {
  TempDir dir;
  dir.Write("slow.wav", SwipeWav(kSwipes[0].speed, kSwipes[0].quiet));
  for (const char* showPan : {" --show-pan", ""}) {
    const BinaryRun first = RunBinary(dir, std::string("decode --json") + showPan + " slow.wav");
    ASSERT_EQ(first.code, 1) << first.err;
    dir.Write("slow.json", first.out);
    const BinaryRun again = RunBinary(dir, std::string("decode --json") + showPan + " slow.json");
    EXPECT_EQ(again.code, 1) << showPan << ": " << again.err;
    const json tracks = json::parse(again.out)["tracks"];
    ASSERT_EQ(tracks.size(), json::parse(first.out)["tracks"].size()) << showPan << ": " << again.out;
    for (const json& track : tracks) EXPECT_EQ(track["status"], "cut_swipe") << showPan << ": " << track.dump();
    // The text says what decode of the recording said, but for the labels.
    EXPECT_EQ(WithoutLabels(RunBinary(dir, std::string("decode") + showPan + " slow.json").out),
              WithoutLabels(RunBinary(dir, std::string("decode") + showPan + " slow.wav").out))
        << showPan;
  }
}

}  // namespace
