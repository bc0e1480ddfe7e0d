#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "cli/cli_rig.h"
#include "decode/track_building.h"
#include "storage/bit_text.h"
#include "storage/record_codec.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RunCli;
using cli_testing::TempDir;
using nlohmann::json;

std::string RecordBytes(const model::CardRecord& r) {
  const storage::RecordBytes bytes = storage::EncodeRecord(r);
  return {bytes.begin(), bytes.end()};
}

model::CardRecord Built(const std::string& text, int track) {
  return decode::BuildTrack(text, track, decode::DefaultLeadingZeros(track)).record;
}

std::string BitLine(const model::CardRecord& r) {
  return storage::WriteBitText({{r.bits.begin(), r.bits.begin() + r.bitCount}});
}

struct CardCase {
  const char* name;
  const char* text;
  int track;
  bool reversed;
  const char* kind;
  const char* report;  // the human output after "FILE: "
  json fields;         // expected members of "fields" (others may be present)
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class CardTable : public testing::TestWithParam<CardCase> {};

TEST_P(CardTable, DecodeFindsCodingDirectionAndFields) {
  const CardCase& c = GetParam();
  TempDir dir;
  model::CardRecord record = Built(c.text, c.track);
  if (c.reversed) std::reverse(record.bits.begin(), record.bits.begin() + record.bitCount);
  dir.Write("CARD.DAT", RecordBytes(record));

  const CliRun text = RunCli({"decode", dir.Path("CARD.DAT")});
  EXPECT_EQ(text.code, 0) << text.err;
  EXPECT_EQ(text.out, dir.Path("CARD.DAT") + ": " + c.report);

  const CliRun js = RunCli({"decode", "--json", dir.Path("CARD.DAT")});
  EXPECT_EQ(js.code, 0);
  const json doc = json::parse(js.out);
  EXPECT_EQ(doc["file"], dir.Path("CARD.DAT"));
  ASSERT_EQ(doc["tracks"].size(), 1u);
  const json& t = doc["tracks"][0];
  EXPECT_EQ(t["text"], c.text);
  EXPECT_EQ(t["bits_per_char"], c.track == 1 ? 7 : 5);
  EXPECT_EQ(t["direction"], c.reversed ? "reverse" : "forward");
  EXPECT_EQ(t["status"], "ok");
  EXPECT_EQ(t["lrc_ok"], true);
  EXPECT_EQ(t["parity_errors"], json::array());
  EXPECT_EQ(t["repairs"], json::array());
  EXPECT_EQ(t["bits"].get<std::string>() + "\n", BitLine(record));
  EXPECT_EQ(t["fields"]["kind"], c.kind);
  for (const auto& [key, value] : c.fields.items()) EXPECT_EQ(t["fields"][key], value) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Cards, CardTable,
    testing::Values(
        CardCase{"VisaTrack2", ";4111111111111111=2912101123400001?", 2, false, "iso7813_track2",
                 "ISO 5-Bit, vorwärts, LRC gut: ;4111111111111111=2912101123400001?\n"
                 "  Visa 411111******1111 (Luhn gut), gültig bis 12/29, Servicecode 101: international, normal, "
                 "ohne Einschränkung\n",
                 {{"pan", "411111******1111"}, {"luhn_ok", true}, {"issuer", "Visa"}, {"expiry", "2912"},
                  {"service_code", "101"}}},
        CardCase{"MastercardTrack1Reversed", "%B5555555555554444^MUSTERMANN/ERIKA^2705201000000?", 1, true,
                 "iso7813_track1",
                 "ISO 7-Bit, rückwärts, LRC gut: %B5555555555554444^MUSTERMANN/ERIKA^2705201000000?\n"
                 "  Mastercard 555555******4444 (Luhn gut), MUSTERMANN/ERIKA, gültig bis 05/27, Servicecode 201: "
                 "international mit Chip, normal, ohne Einschränkung\n",
                 {{"pan", "555555******4444"}, {"name", "MUSTERMANN/ERIKA"}, {"expiry", "2705"},
                  {"service_code_meaning", {"international mit Chip", "normal", "ohne Einschränkung"}}}},
        CardCase{"BadCheckDigit", ";4111111111111112=2912101?", 2, false, "iso7813_track2",
                 "ISO 5-Bit, vorwärts, LRC gut: ;4111111111111112=2912101?\n"
                 "  Visa 411111******1112 (Luhn falsch), gültig bis 12/29, Servicecode 101: international, normal, "
                 "ohne Einschränkung\n",
                 {{"luhn_ok", false}}},
        CardCase{"LicenceTrack1", "%CAMOUNTAIN VIEW^DOE$JOHN$Q^1600 MAIN ST^?", 1, false, "aamva_track1",
                 "ISO 7-Bit, vorwärts, LRC gut: %CAMOUNTAIN VIEW^DOE$JOHN$Q^1600 MAIN ST^?\n"
                 "  Führerschein (AAMVA Spur 1), Staat CA, Ort MOUNTAIN VIEW, Name DOE$JOHN$Q, Adresse 1600 MAIN ST\n",
                 {{"state", "CA"}, {"city", "MOUNTAIN VIEW"}, {"name", "DOE$JOHN$Q"}, {"address", "1600 MAIN ST"}}},
        CardCase{"LicenceTrack2", ";6360141234567=251219900115?", 2, false, "aamva_track2",
                 "ISO 5-Bit, vorwärts, LRC gut: ;6360141234567=251219900115?\n"
                 "  Führerschein (AAMVA Spur 2), Herausgeber 636014, Nummer 1234567, gültig bis 2512, "
                 "geboren 19900115\n",
                 {{"issuer_number", "636014"}, {"licence_number", "1234567"}, {"expiry", "2512"},
                  {"birth_date", "19900115"}}},
        CardCase{"LicenceTrack3", "%1094043      C               1510170BROBLU?", 1, false, "aamva_track3",
                 "ISO 7-Bit, vorwärts, LRC gut: %1094043      C               1510170BROBLU?\n"
                 "  Führerschein (AAMVA Spur 3), Version 1, Sicherheitsversion 0, PLZ 94043, Klasse C, Geschlecht 1, "
                 "Größe 510, Gewicht 170, Haare BRO, Augen BLU\n",
                 {{"postal_code", "94043"}, {"sex", "1"}, {"eyes", "BLU"}}},
        CardCase{"Unknown", ";0123456789?", 3, false, "unknown",
                 "ISO 5-Bit, vorwärts, LRC gut: ;0123456789?\n  unbekannt: ;0123456789?\n",
                 {{"raw", ";0123456789?"}}}),
    [](const testing::TestParamInfo<CardCase>& p) { return std::string(p.param.name); });

TEST(Decode, ShowPanPrintsTheWholeNumber) {
  TempDir dir;
  dir.Write("a.dat", RecordBytes(Built(";4111111111111111=2912101123400001?", 2)));
  const CliRun run = RunCli({"decode", "--json", "--show-pan", dir.Path("a.dat")});
  EXPECT_EQ(json::parse(run.out)["tracks"][0]["fields"]["pan"], "4111111111111111");
}

TEST(Decode, TextOfBitsFromStandardInputWithSeveralTracks) {
  const model::CardRecord good = Built(";4111111111111111=2912101123400001?", 2);
  model::CardRecord blank;
  blank.bitCount = 40;
  const CliRun run = RunCli({"decode", "--json", "-"}, "# two swipes\n" + BitLine(good) + BitLine(blank));
  EXPECT_EQ(run.code, 1);  // the blank track is no_data
  const json doc = json::parse(run.out);
  EXPECT_EQ(doc["file"], "-");
  ASSERT_EQ(doc["tracks"].size(), 2u);
  EXPECT_EQ(doc["tracks"][0]["status"], "ok");
  EXPECT_EQ(doc["tracks"][1]["status"], "no_data");
}

TEST(Decode, MissingFileAmongGoodOnesIsNamedAndTheOthersAreStillDecoded) {
  TempDir dir;
  dir.Write("a.dat", RecordBytes(Built(";1?", 2)));
  dir.Write("c.txt", BitLine(Built(";2?", 2)));
  const CliRun run = RunCli({"decode", dir.Path("a.dat"), dir.Path("b.dat"), dir.Path("c.txt")});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "magstripe: " + dir.Path("b.dat") + ": Datei oder Ordner nicht gefunden\n");
  EXPECT_NE(run.out.find(dir.Path("a.dat") + ": ISO 5-Bit, vorwärts, LRC gut: ;1?"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(dir.Path("c.txt") + ": ISO 5-Bit, vorwärts, LRC gut: ;2?"), std::string::npos) << run.out;
}

TEST(Decode, AFolderStandsForItsFilesInNameOrder) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path("cards"));
  dir.Write("cards/B.DAT", RecordBytes(Built(";2?", 2)));
  dir.Write("cards/A.DAT", RecordBytes(Built(";1?", 2)));
  const CliRun run = RunCli({"decode", dir.Path("cards")});
  EXPECT_EQ(run.code, 0);
  const std::string a = dir.Path("cards/A.DAT") + ": ISO 5-Bit, vorwärts, LRC gut: ;1?\n  unbekannt: ;1?\n";
  const std::string b = dir.Path("cards/B.DAT") + ": ISO 5-Bit, vorwärts, LRC gut: ;2?\n  unbekannt: ;2?\n";
  EXPECT_EQ(run.out, a + b);
}

TEST(Decode, UnreadableInputsEndWithCode2) {
  TempDir dir;
  dir.Write("short.DAT", std::string(500, '\0'));
  dir.Write("bits.txt", "0101\n01a1\n");
  dir.Write("empty.txt", "# nothing here\n");
  const CliRun run = RunCli({"decode", dir.Path("short.DAT"), dir.Path("bits.txt"), dir.Path("empty.txt")});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "magstripe: " + dir.Path("short.DAT") + ": Datei zu kurz: kein Karten-Datensatz (1113 Bytes) (500 Bytes gelesen)\n"
            "magstripe: " + dir.Path("bits.txt") + ": Zeile 2, Spalte 3: 'a' ist kein Bit (erlaubt sind 0, 1, Leerzeichen und # für Kommentare)\n"
            "magstripe: " + dir.Path("empty.txt") + ": enthält keine Spur\n");
}

TEST(Decode, BrokenWavSaysWhy) {
  TempDir dir;
  dir.Write("swipe.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
  const CliRun run = RunCli({"decode", dir.Path("swipe.wav")});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "magstripe: Keine lesbare WAV-Datei: " + dir.Path("swipe.wav") + "\n");
}

model::CardRecord WithoutCell(model::CardRecord r, int cell) {
  std::copy(r.bits.begin() + cell + 1, r.bits.begin() + r.bitCount, r.bits.begin() + cell);
  r.bits[--r.bitCount] = 0;
  return r;
}

TEST(Decode, RepairReportsTheEditAndLeavesTheFileAlone) {
  TempDir dir;
  const char* text = ";6011000990139424=2912101123456789?";
  const model::CardRecord clean = Built(text, 2);
  const int lost = clean.decodeStart + 60;
  const std::string slipped = RecordBytes(WithoutCell(clean, lost));
  dir.Write("slip.dat", slipped);

  const CliRun plain = RunCli({"decode", "--json", dir.Path("slip.dat")});
  EXPECT_EQ(plain.code, 1);
  EXPECT_NE(json::parse(plain.out)["tracks"][0]["status"], "ok");

  const CliRun repaired = RunCli({"decode", "--json", "--repair", dir.Path("slip.dat")});
  EXPECT_EQ(repaired.code, 0);
  const json t = json::parse(repaired.out)["tracks"][0];
  EXPECT_EQ(t["status"], "ok");
  EXPECT_EQ(t["text"], text);
  ASSERT_EQ(t["repairs"].size(), 1u);
  EXPECT_EQ(t["repairs"][0]["kind"], clean.bits[lost] ? "inserted_1" : "inserted_0");
  EXPECT_EQ(dir.Read("slip.dat"), slipped);

  const CliRun report = RunCli({"decode", "--repair", dir.Path("slip.dat")});
  const std::string line = std::string("  repariert: ") + (clean.bits[lost] ? "1" : "0") + " als Zelle " +
                           std::to_string(t["repairs"][0]["cell"].get<int>()) + " eingefügt\n";
  EXPECT_NE(report.out.find(line), std::string::npos) << report.out;
}

TEST(Decode, TwoSlipsAreReportedWithoutACleanResult) {
  TempDir dir;
  const model::CardRecord clean = Built(";6011000990139424=2912101123456789?", 2);
  dir.Write("two.dat", RecordBytes(WithoutCell(WithoutCell(clean, clean.decodeStart + 150), clean.decodeStart + 30)));
  const CliRun run = RunCli({"decode", "--repair", dir.Path("two.dat")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.out.find("  keine eindeutige Reparatur gefunden\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("LRC gut"), std::string::npos) << run.out;
}

}  // namespace
