// A document decode --json wrote with the card number masked, given back to
// the built program: decode shows the card as the document has it (hidden
// digits stay hidden, the track keeps its number), and everything that
// would rebuild the record from it refuses, saying why and what to do.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/binary_rig.h"
#include "cli/cli_rig.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RunBinary;
using cli_testing::TempDir;
using nlohmann::json;

constexpr const char* kTrack2 = ";4111111111111111=29121011234567890?";
constexpr const char* kTrack1 = "%B5555555555554444^DOE/JANE^2705201000000?";

// A track-2 card, a track-1 card, and the track-2 card's cells with one cell
// flipped inside the card number (a doubtful read, masked from its sixth digit on).
void WriteCards(const TempDir& dir) {
  ASSERT_EQ(RunBinary(dir, std::string("encode --track 2 -o T2.DAT '") + kTrack2 + "'").code, 0);
  ASSERT_EQ(RunBinary(dir, std::string("encode --track 1 -o T1.DAT '") + kTrack1 + "'").code, 0);
  ASSERT_EQ(RunBinary(dir, "convert T2.DAT T2.wav").code, 0);
  std::string bits = json::parse(RunBinary(dir, "decode --json --show-pan T2.DAT").out)["tracks"][0]["bits"];
  bits[60] = bits[60] == '0' ? '1' : '0';
  dir.Write("flipped.txt", bits + "\n");
}

struct Shown {
  std::vector<std::string> labels;  // each track's, up to its first ": "
  std::string rest;                 // everything else, in order
};

Shown SplitLabels(const std::string& text) {
  Shown shown;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(" ")) {
      const size_t colon = line.find(": ");
      shown.labels.push_back(line.substr(0, colon));
      line = line.substr(colon);
    }
    shown.rest += line + "\n";
  }
  return shown;
}

struct MaskedCase {
  const char* name;
  std::string inputs;               // given to decode --json, and to decode for the text it should show
  std::vector<std::string> labels;  // decode's labels for the document
  int code;                         // decode's, on the inputs and on the document alike
};

void PrintTo(const MaskedCase& c, std::ostream* os) { *os << c.name; }

class MaskedDocument : public testing::TestWithParam<MaskedCase> {};

TEST_P(MaskedDocument, IsShownAsTheInputsWereWithTheirTrackNumbers) {
  const MaskedCase& c = GetParam();
  TempDir dir;
  WriteCards(dir);
  const CliRun original = RunBinary(dir, "decode " + c.inputs);
  ASSERT_EQ(original.code, c.code) << original.err;
  const CliRun document = RunBinary(dir, "decode --json " + c.inputs);
  ASSERT_EQ(document.code, c.code);
  ASSERT_NE(document.out.find('*'), std::string::npos) << "the document is masked";
  dir.Write("t.json", document.out);

  const CliRun shown = RunBinary(dir, "decode t.json");
  EXPECT_EQ(shown.code, c.code) << shown.err;
  EXPECT_EQ(shown.err, "");
  EXPECT_EQ(SplitLabels(shown.out).labels, c.labels);
  EXPECT_EQ(SplitLabels(shown.out).rest, SplitLabels(original.out).rest);

  // Its JSON is the document's tracks as they stand, hidden cells and all.
  const CliRun again = RunBinary(dir, "decode --json t.json");
  EXPECT_EQ(again.code, c.code);
  json tracks = json::array();
  std::istringstream lines(document.out);
  for (std::string line; std::getline(lines, line);) {
    const json written = json::parse(line);
    for (const json& track : written["tracks"]) tracks.push_back(track);
  }
  EXPECT_EQ(json::parse(again.out)["tracks"], tracks);
}

INSTANTIATE_TEST_SUITE_P(
    Decode, MaskedDocument,
    testing::Values(MaskedCase{"TrackTwoRecord", "T2.DAT", {"t.json (T2.DAT, Spur 2)"}, 0},
                    MaskedCase{"TwoDocumentsOneALine", "T2.DAT T1.DAT",
                               {"t.json (T2.DAT, Spur 2)", "t.json (T1.DAT, Spur 1)"}, 0},
                    MaskedCase{"Recording", "T2.wav", {"t.json (T2.wav, Spur 2)"}, 0},
                    MaskedCase{"DoubtfulTrack", "flipped.txt", {"t.json (flipped.txt, Spur 2)"}, 1}),
    [](const testing::TestParamInfo<MaskedCase>& p) { return std::string(p.param.name); });

// Its hidden cells cannot be read at another width nor repaired: it says so, and shows the document.
TEST(MaskedDocument, WidthAndRepairDoNotApplyAndSaySo) {
  TempDir dir;
  WriteCards(dir);
  dir.Write("t.json", RunBinary(dir, "decode --json T2.DAT").out);
  const CliRun plain = RunBinary(dir, "decode t.json");
  for (const std::string options : {"--bits 7", "--repair"}) {
    const CliRun run = RunBinary(dir, "decode " + options + " t.json");
    EXPECT_EQ(run.code, 0) << options;
    EXPECT_EQ(run.out, plain.out) << options;
    EXPECT_EQ(run.err,
              "magstripe: Hinweis: t.json: maskierte Spuren zeigt decode, wie das Dokument sie hat; --bits und "
              "--repair gelten für sie nicht\n")
        << options;
  }
}

// Hidden digits are never made up: a record, a recording, a card emulator's
// file, a text of bits or a written card would need them.
TEST(MaskedDocument, RebuildingTheRecordIsRefusedNamingShowPan) {
  TempDir dir;
  WriteCards(dir);
  dir.Write("t.json", RunBinary(dir, "decode --json T2.DAT").out);
  const std::string why =
      "magstripe: t.json: Eintrag 1 in \"tracks\": die Kartennummer ist maskiert, ohne ihre Ziffern lässt sich kein "
      "Kartensatz bauen; decode zeigt das Dokument, ein Dokument mit allen Ziffern schreibt decode --json --show-pan\n";
  for (const std::string output : {"B.DAT", "b.wav", "b.mag", "b.txt"}) {
    const CliRun refused = RunBinary(dir, "convert t.json " + output);
    EXPECT_EQ(refused.code, 2) << output;
    EXPECT_EQ(refused.err, why) << output;
    EXPECT_FALSE(dir.Exists(output)) << output;
  }
  const CliRun write = RunBinary(dir, "write --reader msr:no-such-device --track 2 t.json");
  EXPECT_EQ(write.code, 2);
  EXPECT_EQ(write.err, why);
}

// A masked track decode did not write is no card to show.
TEST(MaskedDocument, OfAnotherShapeIsRefusedNamingItsLine) {
  TempDir dir;
  WriteCards(dir);
  const std::string full = RunBinary(dir, "decode --json --show-pan T2.DAT").out;
  json masked = json::parse(RunBinary(dir, "decode --json T2.DAT").out);
  masked["tracks"][0]["status"] = "fine";
  dir.Write("t.json", full + masked.dump() + "\n");
  const CliRun refused = RunBinary(dir, "decode t.json");
  EXPECT_EQ(refused.code, 2);
  EXPECT_EQ(refused.err,
            "magstripe: t.json: Zeile 2: Eintrag 1 in \"tracks\": maskiert, aber nicht, wie decode --json eine Spur "
            "schreibt\n");
  EXPECT_EQ(refused.out, "");
}

// What follows from a field follows from it as shown: a hidden service code
// gives neither its German meaning nor its identifiers away.
TEST(MaskedDocument, AHiddenDigitTellsNothingThroughItsMeaning) {
  TempDir dir;
  WriteCards(dir);
  const json fields = json::parse(RunBinary(dir, "decode --json flipped.txt").out)["tracks"][0]["fields"];
  EXPECT_EQ(fields["service_code"], "***");
  EXPECT_EQ(fields["service_code_meaning"], json({"unbekannt (*)", "unbekannt (*)", "unbekannt (*)"}));
  EXPECT_EQ(fields["service_code_ids"], json({"unknown", "unknown", "unknown"}));
  const json whole = json::parse(RunBinary(dir, "decode --json T2.DAT").out)["tracks"][0]["fields"];
  EXPECT_EQ(whole["service_code_meaning"], json({"international", "normal", "ohne Einschränkung"}));
  EXPECT_EQ(whole["service_code_ids"], json({"international", "normal", "no_restrictions"}));
}

}  // namespace
