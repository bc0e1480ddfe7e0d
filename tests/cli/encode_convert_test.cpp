#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "cli/cli_rig.h"
#include "decode/track_building.h"
#include "tui/kit/cp437.h"
#include "storage/record_codec.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RunCli;
using cli_testing::TempDir;
using nlohmann::json;

struct TrackText {
  const char* name;
  int track;
  const char* text;
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const TrackText& c, std::ostream* os) { *os << c.name; }

// The suite's fixture adds nothing; it exists so that the same steps run once for each TrackText.
class EncodeThenDecode : public testing::TestWithParam<TrackText> {};

// The record file has the same size for every track, however short the text. --show-pan is needed
// because the masked text would not equal the input.
TEST_P(EncodeThenDecode, GivesTheTextBack) {
  const TrackText& c = GetParam();
  TempDir dir;
  const CliRun encoded = RunCli({"encode", "--track", std::to_string(c.track), "-o", dir.Path("T.DAT"), c.text});
  ASSERT_EQ(encoded.code, 0) << encoded.err;
  EXPECT_EQ(dir.Read("T.DAT").size(), 1113u);
  const CliRun decoded = RunCli({"decode", "--json", "--show-pan", dir.Path("T.DAT")});
  EXPECT_EQ(decoded.code, 0);
  const json t = json::parse(decoded.out)["tracks"][0];
  EXPECT_EQ(t["text"], c.text);
  EXPECT_EQ(t["status"], "ok");
  // Track 1 holds letters and takes 7 cells per character, tracks 2 and 3 take 5.
  EXPECT_EQ(t["bits_per_char"], c.track == 1 ? 7 : 5);
}

// The last argument turns the name field into the test's suffix. GoogleTest wants these suffixes
// unique and made of letters, digits and underscores, so a new case's name must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Tracks, EncodeThenDecode,
    testing::Values(TrackText{"Track1", 1, "%B4111111111111111^MUSTERMANN/ERIKA^2912101000000?"},
                    TrackText{"Track2", 2, ";5555555555554444=2705201123400001?"},
                    TrackText{"Track3", 3, ";011234567890123445=724724100000000000030300000000=0=0000000000000000?"}),
    [](const testing::TestParamInfo<TrackText>& p) { return std::string(p.param.name); });

// A record played as a synthesised swipe and read back by the swipe decoder.
class RecordThroughSwipe : public testing::TestWithParam<TrackText> {};

// The path is record, WAV at 44100 samples per second, record again, then decode. Each step is
// asserted before the next, so a failure points at the conversion that broke.
TEST_P(RecordThroughSwipe, DecodesToTheSameText) {
  const TrackText& c = GetParam();
  TempDir dir;
  ASSERT_EQ(RunCli({"encode", "--track", std::to_string(c.track), "-o", dir.Path("T.DAT"), c.text}).code, 0);
  const CliRun toWav = RunCli({"convert", dir.Path("T.DAT"), dir.Path("t.wav"), "--rate", "44100"});
  ASSERT_EQ(toWav.code, 0) << toWav.err;
  const CliRun back = RunCli({"convert", dir.Path("t.wav"), dir.Path("B.DAT")});
  ASSERT_EQ(back.code, 0) << back.err;
  const json t = json::parse(RunCli({"decode", "--json", "--show-pan", dir.Path("B.DAT")}).out)["tracks"][0];
  EXPECT_EQ(t["text"], c.text);
  EXPECT_EQ(t["status"], "ok");
  // decode also takes the WAV directly; it has to find the same text without the record in
  // between.
  EXPECT_EQ(json::parse(RunCli({"decode", "--json", "--show-pan", dir.Path("t.wav")}).out)["tracks"][0]["text"],
            c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, RecordThroughSwipe,
    testing::Values(TrackText{"Track1", 1, "%B4111111111111111^MUSTERMANN/ERIKA^2912101000000?"},
                    TrackText{"Track2", 2, ";5555555555554444=2705201123400001?"}),
    [](const testing::TestParamInfo<TrackText>& p) { return std::string(p.param.name); });

// Positions count from 1: in ";12B4?" the "B" is the fourth character. The whole message is
// compared, so rewording it means changing this test.
TEST(Encode, CharacterOutsideTheSetIsNamedAndNothingIsWritten) {
  TempDir dir;
  const CliRun run = RunCli({"encode", "--track", "2", "-o", dir.Path("X.DAT"), ";12B4?"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "magstripe: Zeichen \"B\" an Stelle 4 gehört nicht zum Zeichensatz von Spur 2 (0 bis ?)\n");
  EXPECT_FALSE(dir.Exists("X.DAT"));
}

TEST(Encode, TheZerosAsAskedThenTheCharacters) {
  TempDir dir;
  const CliRun encoded = RunCli({"encode", "--track", "2", "--zeros", "10", "-o", dir.Path("CARD.DAT"), ";1?"});
  EXPECT_EQ(encoded.code, 0) << encoded.err;
  const std::string bytes = dir.Read("CARD.DAT");
  ASSERT_EQ(bytes.size(), 1113u);
  EXPECT_EQ(bytes.substr(0, 10), std::string(10, '\0'));
  EXPECT_EQ(bytes[10], 1);              // the start sentinel's first cell right after the zeros
  EXPECT_EQ(bytes[1024], 10 + 20 + 10);  // bitCount: zeros, four characters, zeros
  EXPECT_EQ(bytes[1026], 10);            // decodeStart on the start sentinel
}

// The text of bits carries the zeros around the track as well as its characters. If convert
// trimmed them, the record built from it could not equal the first one.
TEST(Convert, RecordToBitsAndBackIsByteForByte) {
  TempDir dir;
  ASSERT_EQ(RunCli({"encode", "--track", "1", "-o", dir.Path("A.DAT"), "%B5555555555554444^X/Y^2705201?"}).code, 0);
  ASSERT_EQ(RunCli({"convert", dir.Path("A.DAT"), dir.Path("a.txt")}).code, 0);
  const std::string bits = dir.Read("a.txt");
  EXPECT_EQ(bits.find_first_not_of("01\n"), std::string::npos);
  // bitCount is stored low byte first, and the 1 is for the newline. The casts matter: the
  // characters alone take 32 * 7 = 224 cells, and a byte above 127 would turn negative where char
  // is signed.
  EXPECT_EQ(bits.size(), static_cast<size_t>(static_cast<unsigned char>(dir.Read("A.DAT")[1024]) +
                                             256 * static_cast<unsigned char>(dir.Read("A.DAT")[1025]) + 1));
  const CliRun back = RunCli({"convert", dir.Path("a.txt"), dir.Path("B.DAT")});
  ASSERT_EQ(back.code, 0) << back.err;
  EXPECT_EQ(dir.Read("B.DAT"), dir.Read("A.DAT"));
}

// Both run without --show-pan, so both mask the number; the file must equal the printed document
// to the byte.
TEST(Convert, JsonIsWhatDecodePrints) {
  TempDir dir;
  ASSERT_EQ(RunCli({"encode", "--track", "2", "-o", dir.Path("A.DAT"), ";4111111111111111=2912101?"}).code, 0);
  ASSERT_EQ(RunCli({"convert", dir.Path("A.DAT"), dir.Path("a.json")}).code, 0);
  EXPECT_EQ(dir.Read("a.json"), RunCli({"decode", "--json", dir.Path("A.DAT")}).out);
}

// Masking applies to the JSON here, while the text of bits written without --show-pan still holds
// every cell.
TEST(Convert, JsonMasksTheCardNumberUnlessShowPanAndTheOtherFormatsStayWhole) {
  TempDir dir;
  const std::string text = ";4111111111111111=2912101123400001?";
  ASSERT_EQ(RunCli({"encode", "--track", "2", "-o", dir.Path("A.DAT"), text}).code, 0);
  ASSERT_EQ(RunCli({"convert", dir.Path("A.DAT"), dir.Path("a.txt")}).code, 0);
  ASSERT_EQ(RunCli({"convert", dir.Path("A.DAT"), dir.Path("masked.json")}).code, 0);
  ASSERT_EQ(RunCli({"convert", "--show-pan", dir.Path("A.DAT"), dir.Path("whole.json")}).code, 0);

  const json masked = json::parse(dir.Read("masked.json"))["tracks"][0];
  EXPECT_EQ(masked["text"], ";411111******1111=2912101123400001?");
  EXPECT_EQ(masked["fields"]["pan"], "411111******1111");
  // Searches the whole document, so the number may not slip through in another field either.
  EXPECT_EQ(dir.Read("masked.json").find("4111111111111111"), std::string::npos);
  const json whole = json::parse(dir.Read("whole.json"))["tracks"][0];
  EXPECT_EQ(whole["text"], text);
  EXPECT_EQ(whole["bits"].get<std::string>() + "\n", dir.Read("a.txt"));  // the text of bits holds every cell
  const std::string maskedBits = masked["bits"];
  // The cells would give the number away too, so they are starred along with the text: six hidden
  // digits of 5 cells each make 30 stars.
  EXPECT_EQ(static_cast<size_t>(std::count(maskedBits.begin(), maskedBits.end(), '*')), 6u * 5u);
}

// A record file with a comment, a window of its own and cells beyond bitCount.
std::string UnusualRecord() {
  // With 61 zeros in front, the window from 3 to 17 lies in the lead-in and not at the start
  // sentinel. The JSON must therefore carry the window, since working it out from the track would
  // give other values.
  model::CardRecord r = decode::BuildTrack("%B5555555555554444^X/Y^2705201?", 1, 61).record;
  r.comment = kit::Cp437FromUtf8("Tür 3 – Öffner");
  r.decodeStart = 3;
  r.decodeEnd = 17;
  // Set after the track's last counted cell, where a conversion that stops at bitCount would lose
  // it.
  r.bits[r.bitCount + 40] = 1;
  const storage::RecordBytes bytes = storage::EncodeRecord(r);
  return {bytes.begin(), bytes.end()};
}

struct RoundTrip {
  const char* name;
  std::vector<std::string> options;
  std::string record;
  int track;  // the card's layout's
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class JsonRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(JsonRoundTrip, RecordToJsonAndBackIsByteForByte) {
  const RoundTrip& c = GetParam();
  TempDir dir;
  dir.Write("A.DAT", c.record);
  std::vector<std::string> toJson = {"convert", dir.Path("A.DAT"), dir.Path("a.json")};
  toJson.insert(toJson.end(), c.options.begin(), c.options.end());
  ASSERT_EQ(RunCli(toJson).code, 0);
  const CliRun back = RunCli({"convert", dir.Path("a.json"), dir.Path("B.DAT")});
  ASSERT_EQ(back.code, 0) << back.err;
  EXPECT_EQ(dir.Read("B.DAT"), c.record);
  // The same card, labelled with the document's own input and the track its layout is on.
  EXPECT_EQ(RunCli({"decode", "--show-pan", dir.Path("a.json")}).out,
            dir.Path("a.json") + " (" + dir.Path("A.DAT") + ", Spur " + std::to_string(c.track) + ")" +
                RunCli({"decode", "--show-pan", dir.Path("A.DAT")}).out.substr(dir.Path("A.DAT").size()));
}

// Makes the bytes of a record file without running the encode command, so the JSON tests do not
// depend on it.
std::string Encoded(const char* text, int track) {
  const storage::RecordBytes bytes =
      storage::EncodeRecord(decode::BuildTrack(text, track, decode::DefaultLeadingZeros(track)).record);
  return {bytes.begin(), bytes.end()};
}

INSTANTIATE_TEST_SUITE_P(
    Records, JsonRoundTrip,
    testing::Values(
        RoundTrip{"PaymentCardWithShowPan", {"--show-pan"}, Encoded(";4111111111111111=2912101?", 2), 2},
        RoundTrip{"LicenceNeedsNoShowPan", {}, Encoded(";6360141234567=251219900115?", 2), 2},
        RoundTrip{"CommentWindowAndCellsBeyondTheCount", {"--show-pan"}, UnusualRecord(), 1}),
    [](const testing::TestParamInfo<RoundTrip>& p) { return std::string(p.param.name); });

// Covers an unknown output extension, two tracks for a record that holds one, an output folder
// that does not exist, and a missing input. Each message is compared in full, so nothing else may
// appear on standard error.
TEST(Convert, RefusalsEndWithCode2) {
  TempDir dir;
  ASSERT_EQ(RunCli({"encode", "--track", "2", "-o", dir.Path("A.DAT"), ";1?"}).code, 0);
  // Each line counts as a track. The refusal is about their number, so it does not matter that
  // these cells are too few to decode.
  dir.Write("two.txt", "0101\n1100\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"convert", dir.Path("A.DAT"), dir.Path("a.bin")},
       dir.Path("a.bin") + ": unbekanntes Ausgabeformat (erlaubt: .dat, .txt, .wav, .json, .mag)"},
      {{"convert", dir.Path("two.txt"), dir.Path("two.dat")},
       dir.Path("two.txt") + ": 2 Spuren, " + dir.Path("two.dat") + " fasst nur eine"},
      {{"convert", dir.Path("A.DAT"), dir.Path("no/such/dir/a.wav")},
       dir.Path("no/such/dir/a.wav") + ": Datei oder Ordner nicht gefunden"},
      {{"convert", dir.Path("none.dat"), dir.Path("a.txt")},
       dir.Path("none.dat") + ": Datei oder Ordner nicht gefunden"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "magstripe: " + c.message + "\n");
  }
  EXPECT_FALSE(dir.Exists("a.bin"));
  EXPECT_FALSE(dir.Exists("two.dat"));
}

}  // namespace
