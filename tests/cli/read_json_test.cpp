// read through a recording gives every field decode gives for the same
// recording, as JSON and as text: where the swipe lies, its flux changes, its track.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "cli/binary_rig.h"
#include "cli/cli_rig.h"
#include "cli/schema_subset.h"
#include "support/build_paths.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RunBinary;
using cli_testing::TempDir;
using nlohmann::json;

// Every key of the document and of what it holds, one style for all.
void ExpectSnakeCase(const json& value) {
  if (value.is_array()) {
    for (const json& item : value) ExpectSnakeCase(item);
  }
  if (!value.is_object()) return;
  for (const auto& [key, member] : value.items()) {
    EXPECT_TRUE(std::regex_match(key, std::regex("[a-z][a-z0-9]*(_[a-z0-9]+)*"))) << key;
    ExpectSnakeCase(member);
  }
}

struct RecordingCase {
  const char* name;
  std::string card;  // a track-2 text encoded and converted to rec.wav; empty: the real recording
  int code;          // both commands'
};

void PrintTo(const RecordingCase& c, std::ostream* os) { *os << c.name; }

class ReadJson : public testing::TestWithParam<RecordingCase> {};

TEST_P(ReadJson, HasTheFieldsDecodeJsonHasForTheSameRecording) {
  TempDir dir;
  if (GetParam().card.empty()) {
    std::filesystem::copy_file(std::string(testing_paths::kSourceDir) + "/tests/data/real-swipes/metrocard-ezpay.wav",
                               dir.Path("rec.wav"));
  } else {
    ASSERT_EQ(RunBinary(dir, "encode --track 2 -o T2.DAT '" + GetParam().card + "'").code, 0);
    ASSERT_EQ(RunBinary(dir, "convert T2.DAT rec.wav").code, 0);
  }
  const CliRun decoded = RunBinary(dir, "decode --json rec.wav");
  const CliRun read = RunBinary(dir, "read --reader wav:rec.wav --json");
  EXPECT_EQ(decoded.code, GetParam().code) << decoded.err;
  EXPECT_EQ(read.code, GetParam().code) << read.err;
  const json fromDecode = json::parse(decoded.out)["tracks"];
  const json fromRead = json::parse(read.out)["tracks"];
  ASSERT_EQ(fromDecode.size(), 1u);
  for (const char* key : {"start", "end", "flux_changes"}) EXPECT_TRUE(fromRead[0].contains(key)) << key;
  EXPECT_GT(fromRead[0]["flux_changes"].get<int>(), 100);
  EXPECT_LT(fromRead[0]["start"].get<double>(), fromRead[0]["end"].get<double>());
  EXPECT_EQ(fromRead, fromDecode);
  // The text too, where the swipe lies included; only the label's name is the reader's.
  const std::string text = RunBinary(dir, "read --reader wav:rec.wav").out;
  EXPECT_EQ(text, "wav:" + RunBinary(dir, "decode rec.wav").out);

  // Both documents are of the schema that ships, in one style of keys.
  const json schema =
      json::parse(std::ifstream(std::string(testing_paths::kSourceDir) + "/src/report/decode-output.schema.json"));
  for (const std::string& out : {decoded.out, read.out}) {
    const json document = json::parse(out);
    EXPECT_EQ(schema_testing::Validate(schema, document), std::vector<std::string>{}) << out;
    ExpectSnakeCase(document);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, ReadJson,
    testing::Values(
        RecordingCase{"TrackTwoCard", ";4111111111111111=29121011234567890?", 0},
        // A real MetroCard: no ISO coding, so not clean.
        RecordingCase{"RealMetroCard", "", 1}),
    [](const testing::TestParamInfo<RecordingCase>& p) { return std::string(p.param.name); });

}  // namespace
