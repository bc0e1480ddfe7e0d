// JSON documents given back to the built program: what decode --json wrote
// (one document a line, with a byte-order mark an editor added) is read;
// a document of another shape, nested without end or with a flood of tracks
// is that file's error alone, and the other files of the batch are decoded.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli/binary_rig.h"
#include "cli/cli_rig.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RunBinary;
using cli_testing::TempDir;
using nlohmann::json;

constexpr const char* kTrack2 = ";4111111111111111=2912101?";

std::string Repeated(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

struct JsonCase {
  const char* name;
  std::string content;  // "@doc": one document decode --json --show-pan wrote for the card
  std::string error;    // after the file's name; empty: read, with `tracks` tracks
  size_t tracks = 0;
};

void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

class JsonDocuments : public testing::TestWithParam<JsonCase> {};

TEST_P(JsonDocuments, AreReadOrRefusedAloneInTheirBatch) {
  TempDir dir;
  ASSERT_EQ(RunBinary(dir, std::string("encode --track 2 -o card.dat '") + kTrack2 + "'").code, 0);
  std::string doc = RunBinary(dir, "decode --json --show-pan card.dat").out;
  doc.pop_back();  // the newline after the document
  std::string content = GetParam().content;
  for (size_t at = content.find("@doc"); at != std::string::npos; at = content.find("@doc", at + doc.size())) {
    content.replace(at, 4, doc);
  }
  dir.Write("e.json", content);

  const CliRun run = RunBinary(dir, "decode --json --show-pan e.json card.dat");
  const bool refused = !GetParam().error.empty();
  EXPECT_EQ(run.code, refused ? 2 : 0) << run.err;
  EXPECT_EQ(run.err, refused ? "magstripe: e.json: " + GetParam().error + "\n" : "");
  const size_t lineEnd = run.out.find('\n');
  ASSERT_NE(lineEnd, std::string::npos) << run.out;
  const json first = json::parse(run.out.substr(0, lineEnd));
  const json second = json::parse(run.out.substr(lineEnd + 1));
  if (refused) {
    EXPECT_EQ(first["error"], "e.json: " + GetParam().error);
  } else {
    ASSERT_EQ(first["tracks"].size(), GetParam().tracks);
    for (const json& track : first["tracks"]) EXPECT_EQ(track["text"], kTrack2);
  }
  EXPECT_EQ(second["tracks"][0]["text"], kTrack2);
}

INSTANTIATE_TEST_SUITE_P(
    Decode, JsonDocuments,
    testing::Values(
        JsonCase{"OneDocument", "@doc\n", "", 1},
        JsonCase{"ByteOrderMark", "\xEF\xBB\xBF@doc\n", "", 1},
        JsonCase{"OneDocumentALine", "@doc\n@doc\n", "", 2},
        JsonCase{"ErrorOfAnotherType", R"({"error":[]})", "das Dokument meldet nur einen Fehler"},
        JsonCase{"BitsANumber", R"({"tracks":[{"bits":5}]})",
                 "kein Dokument von magstripe decode oder convert (\"bits\" oder \"record\" fehlt)"},
        JsonCase{"RecordAList", R"({"tracks":[{"bits":"01","record":[]}]})",
                 "kein Dokument von magstripe decode oder convert (\"bits\" oder \"record\" fehlt)"},
        JsonCase{"SecondLineBroken", "@doc\n{\"tracks\": [\n", "Zeile 2: kein lesbares JSON-Dokument"},
        // The entry of the list is named, not a track of the card: a track-2 card's only track is its first entry.
        JsonCase{"MaskedOnTheSecondLine", "@doc\n{\"tracks\":[{\"bits\":\"0110**01\"}]}\n",
                 "Zeile 2: Eintrag 1 in \"tracks\": maskiert, aber nicht, wie decode --json eine Spur schreibt"},
        JsonCase{"NestedWithoutEnd",
                 "{\"tracks\":[{\"bits\":" + Repeated("{\"a\":", 100000) + "1" + Repeated("}", 100000) + "}]}",
                 "Zeile 1: mehr als 16 Ebenen verschachtelt, kein Dokument von magstripe decode oder convert"},
        JsonCase{"MoreTracksThanATextOfBits", "{\"tracks\":[" + Repeated("{\"bits\":\"1\"},", 1000) + "{\"bits\":\"1\"}]}",
                 "Zeile 1: mehr als 1000 Spuren, eine Datei hat höchstens 1000"}),
    [](const testing::TestParamInfo<JsonCase>& p) { return std::string(p.param.name); });

// Tracks are labelled by the document's input and the track its layout is on;
// where neither is known, by their entry, never by a guessed track number.
TEST(JsonDocuments, TracksAreLabelledByWhatTheDocumentSays) {
  TempDir dir;
  ASSERT_EQ(RunBinary(dir, std::string("encode --track 2 -o card.dat '") + kTrack2 + "'").code, 0);
  dir.Write("named.json", RunBinary(dir, "decode --json --show-pan card.dat").out);
  dir.Write("bare.json", "{\"tracks\":[{\"bits\":\"0101\"},{\"bits\":\"0110\"}]}\n");
  const CliRun named = RunBinary(dir, "decode named.json");
  EXPECT_EQ(named.out.substr(0, named.out.find(':')), "named.json (card.dat, Spur 2)");
  const CliRun bare = RunBinary(dir, "decode bare.json");
  EXPECT_EQ(bare.code, 1);
  EXPECT_NE(bare.out.find("bare.json, Eintrag 1: "), std::string::npos) << bare.out;
  EXPECT_NE(bare.out.find("bare.json, Eintrag 2: "), std::string::npos) << bare.out;
  EXPECT_EQ(bare.out.find("Spur"), std::string::npos) << bare.out;
}

// The limit counts the tracks of every document in the file, as a text of bits counts its lines.
TEST(JsonDocuments, AThousandTracksAreReadAndTheLimitSpansTheDocuments) {
  TempDir dir;
  const std::string thousand = "{\"tracks\":[" + Repeated("{\"bits\":\"1\"},", 999) + "{\"bits\":\"1\"}]}\n";
  dir.Write("a.json", thousand);
  dir.Write("b.json", thousand + "{\"tracks\":[{\"bits\":\"1\"}]}\n");
  const CliRun read = RunBinary(dir, "decode --json a.json");
  EXPECT_EQ(read.code, 1);  // one cell is no character
  EXPECT_EQ(json::parse(read.out)["tracks"].size(), 1000u);
  const CliRun refused = RunBinary(dir, "decode b.json");
  EXPECT_EQ(refused.code, 2);
  EXPECT_EQ(refused.err, "magstripe: b.json: Zeile 2: mehr als 1000 Spuren, eine Datei hat höchstens 1000\n");
}

}  // namespace
