/*
 * Holds the JSON that decode prints against the schema in the source tree, with a validator that
 * returns its errors as texts. One test decodes a mixed list of inputs under three sets of options
 * and expects no error in any document. The other takes a valid document, changes it with a JSON
 * Patch and expects one particular error, which shows that the validator does notice a deviation.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "cli/cli_rig.h"
#include "cli/schema_subset.h"
#include "decode/track_building.h"
#include "storage/bit_text.h"
#include "storage/record_codec.h"
#include "support/build_paths.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RunCli;
using cli_testing::TempDir;
using nlohmann::json;

// The schema as it ships.
const json& Schema() {
  // Read and parsed once, at the first call. A file that cannot be opened makes json::parse throw,
  // so the tests cannot pass against an empty schema.
  static const json schema =
      json::parse(std::ifstream(std::string(testing_paths::kSourceDir) + "/src/report/decode-output.schema.json"));
  return schema;
}

std::string Record(const char* text, int track) {
  const storage::RecordBytes bytes =
      storage::EncodeRecord(decode::BuildTrack(text, track, decode::DefaultLeadingZeros(track)).record);
  return {bytes.begin(), bytes.end()};
}

// Expects one document on each line; a blank line or stray text makes json::parse throw and fails
// the test.
std::vector<json> Documents(const std::string& out) {
  std::vector<json> docs;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) docs.push_back(json::parse(line));
  return docs;
}

// No errors give an empty text, so a failed comparison prints the errors themselves.
std::string Joined(const std::vector<std::string>& errors) {
  std::string text;
  for (const std::string& e : errors) text += e + "\n";
  return text;
}

// Every kind of card, with and without --show-pan, a repair, a record's own
// fields, a cut recording, a text of several tracks and inputs that cannot be read.
TEST(OutputSchema, EveryDocumentDecodeWritesFitsTheSchemaItShips) {
  TempDir dir;
  const std::pair<const char*, int> cards[] = {
      {"%B4111111111111111^MUSTERMANN/ERIKA^2912101000000?", 1},
      {";5555555555554444=2705201123400001?", 2},
      {";996225881234567898=1561562000010000050601030300000000000000000000000000000000?", 3},
      {"%CAMOUNTAIN VIEW^DOE$JOHN$Q^1600 MAIN ST^?", 1},
      {";6360141234567=251219900115?", 2},
      {"%1094043      C               1510170BROBLU?", 1},
      {";1570=9010000000?", 2},
      {";4111111111111111=2913101?", 2},
  };
  std::vector<std::string> inputs;
  for (size_t i = 0; i < std::size(cards); ++i) {
    const std::string name = "card" + std::to_string(i) + ".dat";
    dir.Write(name, Record(cards[i].first, cards[i].second));
    inputs.push_back(dir.Path(name));
  }
  ASSERT_EQ(RunCli({"convert", inputs[1], dir.Path("swipe.wav")}).code, 0);
  const std::string wav = dir.Read("swipe.wav");
  // The first two thirds of the bytes keep the header, which still describes the whole recording.
  dir.Write("cut.wav", wav.substr(0, wav.size() * 2 / 3));
  // In groups of five, the first line is 00000 11010 10000 11111 00000, which is ;1? with zeros
  // where the LRC belongs; the second line holds ;2? in the same way.
  dir.Write("two.txt", "0000011010100001111100000\n0000011010010001111100000\n");
  dir.Write("short.dat", std::string(500, '\0'));
  // Nothing was written under the name none, so this input does not exist.
  inputs.insert(inputs.end(), {dir.Path("cut.wav"), dir.Path("two.txt"), dir.Path("short.dat"), dir.Path("none")});

  size_t checked = 0;
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{}, {"--show-pan"}, {"--repair", "--bits", "5"}}) {
    std::vector<std::string> args = {"decode", "--json"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), inputs.begin(), inputs.end());
    const std::vector<json> docs = Documents(RunCli(args).out);
    // An input that cannot be read must still yield a document; without this count a skipped one
    // would go unnoticed.
    EXPECT_EQ(docs.size(), inputs.size());
    for (const json& doc : docs) {
      EXPECT_EQ(Joined(schema_testing::Validate(Schema(), doc)), "") << doc.dump();
      ++checked;
    }
  }
  // Eight cards and four further inputs make 12, so 36 documents over the three sets of options.
  EXPECT_EQ(checked, 3 * inputs.size());
}

struct Broken {
  const char* name;
  json patch;  // JSON Patch applied to a valid document
  // The validator's whole message: the path of the place, a colon and the reason. The path of the
  // document itself is empty, so NoFile expects a text that begins with the colon.
  const char* error;
};

void PrintTo(const Broken& c, std::ostream* os) { *os << c.name; }

class SchemaRejects : public testing::TestWithParam<Broken> {};

// The schema holds the output to its form: a document changed in one place fails.
TEST_P(SchemaRejects, ADocumentChangedInOnePlace) {
  TempDir dir;
  dir.Write("a.dat", Record(";4111111111111111=2912101?", 2));
  const json doc = json::parse(RunCli({"decode", "--json", dir.Path("a.dat")}).out);
  // The unchanged document must be valid first, or the error found below might not come from the
  // patch.
  ASSERT_EQ(schema_testing::Validate(Schema(), doc), std::vector<std::string>{});
  const std::vector<std::string> errors = schema_testing::Validate(Schema(), doc.patch(GetParam().patch));
  // Joined ends each error with a line break, so one is added here; a second error would make the
  // texts differ.
  EXPECT_EQ(Joined(errors), std::string(GetParam().error) + "\n");
}

// An error is reported where the rule is broken, not always where the patch was made:
// ErrorWithTracks adds /error, but the message names /tracks.
INSTANTIATE_TEST_SUITE_P(
    Changes, SchemaRejects,
    testing::Values(
        Broken{"NoFile", json::parse(R"([{"op": "remove", "path": "/file"}])"), ": file is missing"},
        Broken{"CellNotABit", json::parse(R"([{"op": "replace", "path": "/tracks/0/bits", "value": "0120"}])"),
               "/tracks/0/bits: \"0120\" does not match ^[01*]*$"},
        Broken{"UnknownKind",
               json::parse(R"([{"op": "replace", "path": "/tracks/0/fields/kind", "value": "hotel"}])"),
               "/tracks/0/fields/kind: \"hotel\" is not one of [\"iso7813_track1\",\"iso7813_track2\","
               "\"iso4909_track3\",\"aamva_track1\",\"aamva_track2\",\"aamva_track3\",\"unknown\"]"},
        Broken{"MemberNobodyDescribed", json::parse(R"([{"op": "add", "path": "/tracks/0/speed", "value": 1}])"),
               "/tracks/0: speed is not allowed"},
        Broken{"ErrorWithTracks", json::parse(R"([{"op": "add", "path": "/error", "value": "kaputt"}])"),
               "/tracks: too many items"},
        Broken{"ServiceCodeMeaningShort",
               json::parse(R"([{"op": "remove", "path": "/tracks/0/fields/service_code_meaning/2"}])"),
               "/tracks/0/fields/service_code_meaning: too few items"}),
    [](const testing::TestParamInfo<Broken>& p) { return std::string(p.param.name); });

}  // namespace
