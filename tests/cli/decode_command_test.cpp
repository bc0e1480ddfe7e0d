#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <utility>

#include "cli/cli_rig.h"
#include "decode/track_building.h"
#include "storage/bit_text.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RecordBytes;
using cli_testing::RunCli;
using cli_testing::TempDir;
using nlohmann::json;

// The record begins with the track's default number of leading zeros, so tests reach a character
// through decodeStart and never count from cell 0.
model::CardRecord Built(const std::string& text, int track) {
  return decode::BuildTrack(text, track, decode::DefaultLeadingZeros(track)).record;
}

// Only the first bitCount entries of `bits` are cells of the track; the rest of the storage must
// not get into the text. The result ends with a newline, so two of these can be joined into an
// input with two tracks.
std::string BitLine(const model::CardRecord& r) {
  return storage::WriteBitText({{r.bits.begin(), r.bits.begin() + r.bitCount}});
}

// `shown` must have the same length as `text`, with '*' exactly where a digit is hidden, because
// MaskedCells turns positions in it into cells. `track` also picks the coding, 7 bits for track 1
// and 5 for the others, which is why the AAMVA track 3 row, written with letters, uses 1.
struct CardCase {
  const char* name;
  const char* text;
  int track;
  bool reversed;
  const char* kind;
  const char* shown;   // the text as shown without --show-pan
  const char* report;  // the line on the card after the first line
  json fields;         // expected members of "fields" (others may be present)
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

// Carries no state; each row gets its own directory inside the test.
class CardTable : public testing::TestWithParam<CardCase> {};

// The cells as swiped, with those of each character shown as '*' masked:
// the built record's characters start at its window, one every bitsPerChar
// cells; a reversed record holds them from the other end.
std::string MaskedCells(const model::CardRecord& built, const model::CardRecord& swiped, const CardCase& c) {
  // The newline that BitLine adds has to go, since the JSON value holds the cells alone.
  std::string bits = BitLine(swiped);
  bits.pop_back();
  // For ";411111******1111" the first '*' is character 7, so with 5 bits the hidden cells run from
  // decodeStart + 35 to decodeStart + 64. The check character after the end sentinel is not part
  // of `shown`, so its cells stay visible.
  for (size_t k = 0; c.shown[k]; ++k) {
    if (c.shown[k] != '*') continue;
    for (int i = 0; i < built.bitsPerChar; ++i) {
      const int cell = built.decodeStart + static_cast<int>(k) * built.bitsPerChar + i;
      // decodeStart belongs to the forward record, so the position is worked out there first and
      // then mirrored: cell 0 lands on bitCount - 1.
      bits[static_cast<size_t>(c.reversed ? built.bitCount - 1 - cell : cell)] = '*';
    }
  }
  return bits;
}

TEST_P(CardTable, DecodeFindsCodingDirectionAndFields) {
  const CardCase& c = GetParam();
  TempDir dir;
  const model::CardRecord built = Built(c.text, c.track);
  model::CardRecord record = built;
  // Only the used cells are turned round. Reversing the whole array would bring the unused rest to
  // the front.
  if (c.reversed) std::reverse(record.bits.begin(), record.bits.begin() + record.bitCount);
  dir.Write("CARD.DAT", RecordBytes(record));
  const std::string head = std::string(c.track == 1 ? "ISO 7-Bit, " : "ISO 5-Bit, ") +
                           (c.reversed ? "rückwärts" : "vorwärts") + ", LRC gut: ";

  const CliRun text = RunCli({"decode", dir.Path("CARD.DAT")});
  EXPECT_EQ(text.code, 0) << text.err;
  // The whole output is compared, so an extra line, such as a warning printed to the wrong stream,
  // fails the test as well.
  EXPECT_EQ(text.out, dir.Path("CARD.DAT") + ": " + head + c.shown + "\n  " + c.report + "\n");

  const CliRun js = RunCli({"decode", "--json", dir.Path("CARD.DAT")});
  EXPECT_EQ(js.code, 0);
  const json doc = json::parse(js.out);
  EXPECT_EQ(doc["file"], dir.Path("CARD.DAT"));
  ASSERT_EQ(doc["tracks"].size(), 1u);
  const json& t = doc["tracks"][0];
  EXPECT_EQ(t["text"], c.shown);
  EXPECT_EQ(t["bits_per_char"], c.track == 1 ? 7 : 5);
  EXPECT_EQ(t["direction"], c.reversed ? "reverse" : "forward");
  EXPECT_EQ(t["status"], "ok");
  EXPECT_EQ(t["lrc_ok"], true);
  EXPECT_EQ(t["parity_errors"], json::array());
  EXPECT_EQ(t["repairs"], json::array());
  EXPECT_EQ(t["bits"], MaskedCells(built, record, c));
  EXPECT_EQ(t["fields"]["kind"], c.kind);
  // Only the members listed in the row are compared; a new field in the output does not break the
  // table.
  for (const auto& [key, value] : c.fields.items()) EXPECT_EQ(t["fields"][key], value) << key;

  // With --show-pan both text and cells must come back exactly as written, which shows that the
  // masking above touched the output and not the decoding.
  const CliRun whole = RunCli({"decode", "--json", "--show-pan", dir.Path("CARD.DAT")});
  const json w = json::parse(whole.out)["tracks"][0];
  EXPECT_EQ(w["text"], c.text);
  EXPECT_EQ(w["bits"].get<std::string>() + "\n", BitLine(record));
}

// The rows pair a layout with its near misses. 4111111111111111 has the Luhn sum 30 and passes;
// ending in 2 it has 31, so the row expects the card to be recognised but reported as "Luhn
// falsch". On track 3 the two digits of the format code come before the number, so the six visible
// digits start after 99. The licence numbers are shown whole. Several rows contain spaces or
// digits whose position decides the field they fall in, so keep the texts to the character.
INSTANTIATE_TEST_SUITE_P(
    Cards, CardTable,
    testing::Values(
        CardCase{"VisaTrack2", ";4111111111111111=2912101123400001?", 2, false, "iso7813_track2",
                 ";411111******1111=2912101123400001?",
                 "Zahlungskarte (ISO 7813 Spur 2): Kartennummer 411111******1111 (Visa, Luhn gut), gültig bis 12/29, "
                 "Servicecode 101 (international, normal, ohne Einschränkung)",
                 {{"pan", "411111******1111"}, {"luhn_ok", true}, {"issuer", "Visa"}, {"expiry", "2912"},
                  {"service_code", "101"}}},
        CardCase{"MastercardTrack1Reversed", "%B5555555555554444^MUSTERMANN/ERIKA^2705201000000?", 1, true,
                 "iso7813_track1", "%B555555******4444^MUSTERMANN/ERIKA^2705201000000?",
                 "Zahlungskarte (ISO 7813 Spur 1): Kartennummer 555555******4444 (Mastercard, Luhn gut), "
                 "Name MUSTERMANN/ERIKA, gültig bis 05/27, Servicecode 201 (international mit Chip, normal, "
                 "ohne Einschränkung)",
                 {{"pan", "555555******4444"}, {"name", "MUSTERMANN/ERIKA"}, {"expiry", "2705"},
                  {"service_code_meaning", {"international mit Chip", "normal", "ohne Einschränkung"}}}},
        CardCase{"BadCheckDigit", ";4111111111111112=2912101?", 2, false, "iso7813_track2",
                 ";411111******1112=2912101?",
                 "Zahlungskarte (ISO 7813 Spur 2): Kartennummer 411111******1112 (Visa, Luhn falsch), gültig bis "
                 "12/29, Servicecode 101 (international, normal, ohne Einschränkung)",
                 {{"luhn_ok", false}}},
        CardCase{"UnknownFamily", ";1234567890123452=2912101?", 2, false, "iso7813_track2",
                 ";123456******3452=2912101?",
                 "Zahlungskarte (ISO 7813 Spur 2): Kartennummer 123456******3452 (unbekannte Kartenfamilie, Luhn gut), "
                 "gültig bis 12/29, Servicecode 101 (international, normal, ohne Einschränkung)",
                 {{"issuer", ""}}},
        CardCase{"UnionPayTrack3",
                 ";996225881234567898=1561562000010000050601030300000000000000000000000000000000?", 3, false,
                 "iso4909_track3", ";99622588******7898=1561562000010000050601030300000000000000000000000000000000?",
                 "Zahlungskarte (ISO 4909 Spur 3): Formatcode 99, Kontonummer 622588******7898 (UnionPay, Luhn gut), "
                 "Land 156 (China), Währung 156 (Renminbi Yuan), Währungsexponent 2, Betrag je Zyklus 0000, "
                 "Restbetrag im Zyklus 1000, Zyklusbeginn 0050, Zykluslänge 60, PIN-Fehlversuche 1",
                 {{"pan", "622588******7898"}, {"country_code", "156"}, {"country_name", "China"},
                  {"currency_code", "156"}, {"currency_name", "Renminbi Yuan"}, {"format_code", "99"}}},
        CardCase{"LicenceTrack1", "%CAMOUNTAIN VIEW^DOE$JOHN$Q^1600 MAIN ST^?", 1, false, "aamva_track1",
                 "%CAMOUNTAIN VIEW^DOE$JOHN$Q^1600 MAIN ST^?",
                 "Führerschein (AAMVA Spur 1): Staat CA, Ort MOUNTAIN VIEW, Name DOE$JOHN$Q, Adresse 1600 MAIN ST",
                 {{"state", "CA"}, {"city", "MOUNTAIN VIEW"}, {"name", "DOE$JOHN$Q"}, {"address", "1600 MAIN ST"}}},
        CardCase{"LicenceTrack2", ";6360141234567=251219900115?", 2, false, "aamva_track2",
                 ";6360141234567=251219900115?",
                 "Führerschein (AAMVA Spur 2): Herausgeber 636014, Nummer 1234567, gültig bis 2512, geboren 19900115",
                 {{"issuer_number", "636014"}, {"licence_number", "1234567"}, {"expiry", "2512"},
                  {"birth_date", "19900115"}}},
        CardCase{"LicenceTrack3", "%1094043      C               1510170BROBLU?", 1, false, "aamva_track3",
                 "%1094043      C               1510170BROBLU?",
                 "Führerschein (AAMVA Spur 3): Version 1, Sicherheitsversion 0, PLZ 94043, Klasse C, Geschlecht 1, "
                 "Größe 510, Gewicht 170, Haare BRO, Augen BLU",
                 {{"postal_code", "94043"}, {"sex", "1"}, {"eyes", "BLU"}}},
        CardCase{"Unknown", ";0123456789?", 3, false, "unknown", ";0123456789?", "unbekannt: ;0123456789?",
                 {{"raw", ";0123456789?"}}},
        CardCase{"ShortDigitRunIsNoCard", ";1570=9010000000?", 2, false, "unknown", ";1570=9010000000?",
                 "unbekannt: ;1570=9010000000?", {{"raw", ";1570=9010000000?"}}},
        // No month 13, so no payment track 2; the number in it stays masked.
        CardCase{"CardNumberOnAnUnknownTrack", ";4111111111111111=2913101?", 2, false, "unknown",
                 ";411111******1111=2913101?", "unbekannt: ;411111******1111=2913101?",
                 {{"raw", ";411111******1111=2913101?"}}}),
    [](const testing::TestParamInfo<CardCase>& p) { return std::string(p.param.name); });

// The number in the fields is masked apart from the text, so it needs a check of its own.
TEST(Decode, ShowPanPrintsTheWholeNumber) {
  TempDir dir;
  dir.Write("a.dat", RecordBytes(Built(";4111111111111111=2912101123400001?", 2)));
  const CliRun run = RunCli({"decode", "--json", "--show-pan", dir.Path("a.dat")});
  EXPECT_EQ(json::parse(run.out)["tracks"][0]["fields"]["pan"], "4111111111111111");
}

TEST(Decode, TextOfBitsFromStandardInputWithSeveralTracks) {
  const model::CardRecord good = Built(";4111111111111111=2912101123400001?", 2);
  // Forty cells without a single 1 carry nothing to decode.
  model::CardRecord blank;
  blank.bitCount = 40;
  // Each line of cells is one track, and the line starting with # is none, so two tracks are
  // expected from three lines.
  const CliRun run = RunCli({"decode", "--json", "-"}, "# two swipes\n" + BitLine(good) + BitLine(blank));
  // One bad track is enough to raise the exit code, although the first track decoded well.
  EXPECT_EQ(run.code, 1);  // the blank track is no_data
  const json doc = json::parse(run.out);
  EXPECT_EQ(doc["file"], "-");
  ASSERT_EQ(doc["tracks"].size(), 2u);
  EXPECT_EQ(doc["tracks"][0]["status"], "ok");
  EXPECT_EQ(doc["tracks"][1]["status"], "no_data");
}

// Arbitrary cells, as a transit card's own coding gives them, hold an 8-bit
// start and end pattern by chance; they are no track, so the cells are the result.
TEST(Decode, CellsThatHoldNoTrackAreShownAsReadWithoutStartSentinel) {
  const std::string cells =
      "0011010000110100001101000100000000110000110110010110101111101100101101110100000111110110100110110111"
      "0001100010011110001100010011001101011111111001011001110101111111001111111111110111000111010111000100"
      "0010000010100111100010111101010111101111000000000000";
  const CliRun run = RunCli({"decode", "--show-pan", "-"}, cells + "\n");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "-: Zellen ohne bekannte Kodierung: " + cells + "\n");

  // They hold no run of digits a card number could hide in, so they are
  // shown as read without --show-pan too.
  EXPECT_EQ(RunCli({"decode", "-"}, cells + "\n").out, run.out);
  const json t = json::parse(RunCli({"decode", "--json", "-"}, cells + "\n").out)["tracks"][0];
  EXPECT_EQ(t["status"], "no_start_sentinel");
  EXPECT_EQ(t["direction"], "forward");
  EXPECT_EQ(t["bits"], cells);
  EXPECT_EQ(t["text"], "");
  EXPECT_EQ(t["parity_errors"], json::array());
}

TEST(Decode, MissingFileAmongGoodOnesIsNamedAndTheOthersAreStillDecoded) {
  TempDir dir;
  dir.Write("a.dat", RecordBytes(Built(";1?", 2)));
  dir.Write("c.txt", BitLine(Built(";2?", 2)));
  // b.dat is deliberately never written, and it stands in the middle to show that decoding goes on
  // after it.
  const CliRun run = RunCli({"decode", dir.Path("a.dat"), dir.Path("b.dat"), dir.Path("c.txt")});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "magstripe: " + dir.Path("b.dat") + ": Datei oder Ordner nicht gefunden\n");
  EXPECT_NE(run.out.find(dir.Path("a.dat") + ": ISO 5-Bit, vorwärts, LRC gut: ;1?"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(dir.Path("c.txt") + ": ISO 5-Bit, vorwärts, LRC gut: ;2?"), std::string::npos) << run.out;
}

TEST(Decode, AFolderStandsForItsFilesInNameOrder) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path("cards"));
  // B is written before A, so an order taken from creation time would fail.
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
  // A record file has 1113 bytes; these 500 are reported with both sizes.
  dir.Write("short.DAT", std::string(500, '\0'));
  // Line and column count from 1: the 'a' is the third character of the second line.
  dir.Write("bits.txt", "0101\n01a1\n");
  dir.Write("empty.txt", "# nothing here\n");
  const CliRun run = RunCli({"decode", dir.Path("short.DAT"), dir.Path("bits.txt"), dir.Path("empty.txt")});
  EXPECT_EQ(run.code, 2);
  // None of the three inputs leaves a partial report behind.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "magstripe: " + dir.Path("short.DAT") + ": Datei zu kurz: kein Karten-Datensatz (1113 Bytes) (500 Bytes gelesen)\n"
            "magstripe: " + dir.Path("bits.txt") + ": Zeile 2, Spalte 3: 'a' ist kein Bit (erlaubt sind 0, 1, Leerzeichen und # für Kommentare)\n"
            "magstripe: " + dir.Path("empty.txt") + ": enthält keine Spur\n");
}

TEST(Decode, BrokenWavSaysWhy) {
  TempDir dir;
  // The explicit length 16 keeps the zero bytes; without it the string would end after the fifth
  // character. The data breaks off right after the name of the format chunk.
  dir.Write("swipe.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
  const CliRun run = RunCli({"decode", dir.Path("swipe.wav")});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "magstripe: Keine lesbare WAV-Datei: " + dir.Path("swipe.wav") + "\n");
}

// Mono 16-bit PCM at 8 kHz: a header and `samples` samples of silence;
// `claimed` is the data size the header gives.
std::string SilentWav(uint32_t samples, uint32_t claimed) {
  // WAV numbers are little-endian, lowest byte first. The size after RIFF counts everything behind
  // it: 4 bytes for WAVE, 24 for the format chunk and 8 for the head of the data chunk, which
  // makes 36 plus the data.
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  std::string wav = "RIFF" + le32(36 + claimed) + "WAVE" + "fmt " + le32(16);
  // Format 1 is PCM, with one channel. 8000 samples of 2 bytes make 16000 bytes per second, and
  // the last two values are 2 bytes per frame and 16 bits per sample.
  wav += std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000) + std::string("\x02\x00\x10\x00", 4);
  // The real amount of data depends on `samples` alone, so a header that claims something else can
  // be built.
  return wav + "data" + le32(claimed) + std::string(2 * samples, '\0');
}

// The size of a WAV's data chunk, as its header gives it, and the bytes after it.
std::pair<uint32_t, size_t> DataChunk(const std::string& wav) {
  // The input must contain a data chunk, as a failed search is not handled.
  const size_t at = wav.find("data");
  uint32_t size = 0;
  // Starts at the highest byte, which is stored last: 80 3E 00 00 gives 0x3E80, which is 16000.
  // The index runs down past 0 to end the loop, so it has to be signed.
  for (int i = 3; i >= 0; --i) size = size << 8 | static_cast<uint8_t>(wav[at + 4 + static_cast<size_t>(i)]);
  // The 8 bytes taken off are the chunk's name and its size field.
  return {size, wav.size() - at - 8};
}

TEST(Decode, JsonHasOneDocumentPerInputAlsoForOnesThatCannotBeRead) {
  TempDir dir;
  dir.Write("a.dat", RecordBytes(Built(";1?", 2)));
  // One second of silence with a truthful header, so the file itself is readable and only the
  // missing card is the error.
  dir.Write("silent.wav", SilentWav(8000, 16000));
  const CliRun run = RunCli({"decode", "--json", dir.Path("a.dat"), dir.Path("none.dat"), dir.Path("silent.wav")});
  EXPECT_EQ(run.code, 2);
  std::istringstream lines(run.out);
  std::vector<json> docs;
  // Parsing line by line also proves that a document never spreads over several lines.
  for (std::string line; std::getline(lines, line);) docs.push_back(json::parse(line));
  ASSERT_EQ(docs.size(), 3u) << run.out;
  EXPECT_EQ(docs[0]["tracks"][0]["text"], ";1?");
  EXPECT_FALSE(docs[0].contains("error"));
  // Compared as a whole: an input that could not be read has these three members and no others,
  // with an empty track list in place of a missing one.
  EXPECT_EQ(docs[1], (json{{"file", dir.Path("none.dat")},
                           {"error", dir.Path("none.dat") + ": Datei oder Ordner nicht gefunden"},
                           {"tracks", json::array()}}));
  EXPECT_EQ(docs[2]["file"], dir.Path("silent.wav"));
  EXPECT_EQ(docs[2]["error"], dir.Path("silent.wav") + ": Keine Karte in der Aufnahme");
  EXPECT_EQ(docs[2]["tracks"], json::array());
}

TEST(Decode, FileNameThatIsNoUtf8StillGetsItsDocument) {
  TempDir dir;
  // The byte E9 followed by a dot is not valid UTF-8, and JSON text must be. The file is opened
  // under its real name, and only the name in the output gets U+FFFD for the bad byte.
  dir.Write("caf\xE9.dat", RecordBytes(Built(";1?", 2)));
  const CliRun run = RunCli({"decode", "--json", dir.Path("caf\xE9.dat")});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(json::parse(run.out)["file"], dir.Path("caf\uFFFD.dat"));
}

TEST(Decode, AFolderDecodesItsCardDataByContentAndPassesOverTheRest) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path("cards"));
  dir.Write("cards/A.DAT", RecordBytes(Built(";1?", 2)));
  dir.Write("cards/b.txt", BitLine(Built(";2?", 2)));
  dir.Write("cards/c", RecordBytes(Built(";3?", 2)));  // a record without extension
  dir.Write("cards/README.md", "# Karten vom Flohmarkt\n");
  // The tool's own output, left next to the cards by an earlier run, must not be taken for a card.
  dir.Write("cards/A.json", RunCli({"decode", "--json", dir.Path("cards/A.DAT")}).out);
  // The same content is an error when the file is named directly; found in a folder it only earns
  // a note.
  dir.Write("cards/short.DAT", std::string(500, '\0'));
  // 555 + 1 + 556 + 1 is 1113 bytes, exactly the size of a record, so size alone cannot tell the
  // two apart.
  dir.Write("cards/d.txt", std::string(555, '0') + "\n" + std::string(556, '0') + "\n");  // as long as a record
  const CliRun run = RunCli({"decode", dir.Path("cards")});
  // The files passed over do not count towards the exit code; otherwise it would be 2 here.
  EXPECT_EQ(run.code, 1) << run.err;  // d.txt holds no data
  for (const char* name : {"cards/A.DAT: ISO 5-Bit", "cards/b.txt: ISO 5-Bit", "cards/c: ISO 5-Bit",
                           "cards/d.txt, Spur 2: "}) {
    EXPECT_NE(run.out.find(dir.Path(name)), std::string::npos) << name;
  }
  // The notes come in name order too, and files that were decoded get none.
  EXPECT_EQ(run.err, "magstripe: Hinweis: " + dir.Path("cards/A.json") + ": keine Kartendaten, übersprungen\n" +
                         "magstripe: Hinweis: " + dir.Path("cards/README.md") + ": keine Kartendaten, übersprungen\n" +
                         "magstripe: Hinweis: " + dir.Path("cards/short.DAT") + ": keine Kartendaten, übersprungen\n");
}

TEST(Decode, WavBytesOnStandardInputAreASwipe) {
  TempDir dir;
  dir.Write("a.dat", RecordBytes(Built(";4111111111111111=2912101123400001?", 2)));
  // An ASSERT, because without the converted file the rest of the test would only produce
  // confusing failures.
  ASSERT_EQ(RunCli({"convert", dir.Path("a.dat"), dir.Path("a.wav")}).code, 0);
  // Standard input has no file name to go by, so the kind of data has to be found from the bytes.
  const CliRun run = RunCli({"decode", "--json", "-"}, dir.Read("a.wav"));
  EXPECT_EQ(run.code, 0) << run.err;
  const json doc = json::parse(run.out);
  EXPECT_EQ(doc["file"], "-");
  EXPECT_EQ(doc["tracks"][0]["text"], ";411111******1111=2912101123400001?");
}

TEST(Decode, CutRecordingIsDecodedAsFarAsItGoesWithAWarning) {
  TempDir dir;
  dir.Write("a.dat", RecordBytes(Built(";4111111111111111=2912101123400001?", 2)));
  ASSERT_EQ(RunCli({"convert", dir.Path("a.dat"), dir.Path("a.wav")}).code, 0);
  const std::string whole = dir.Read("a.wav");
  const std::string cut = whole.substr(0, whole.size() * 2 / 3);  // the swipe, without the silence after it
  dir.Write("cut.wav", cut);
  // The header was copied unchanged, so it still gives the size of the whole recording, while the
  // second value counts what the cut left.
  const auto [claimed, there] = DataChunk(cut);
  const std::string warning = "WAV-Datei abgeschnitten: der Kopf nennt " + std::to_string(claimed) +
                              " Datenbytes, vorhanden sind " + std::to_string(there) +
                              "; dekodiert wurde, was vorhanden ist";

  const CliRun text = RunCli({"decode", dir.Path("cut.wav")});
  // A warning alone does not make the run a failure, as the track itself is complete.
  EXPECT_EQ(text.code, 0);
  EXPECT_EQ(text.err, "magstripe: " + dir.Path("cut.wav") + ": " + warning + "\n");
  EXPECT_NE(text.out.find("LRC gut: ;411111******1111=2912101123400001?"), std::string::npos) << text.out;

  const json doc = json::parse(RunCli({"decode", "--json", dir.Path("cut.wav")}).out);
  EXPECT_EQ(doc["warnings"], json::array({dir.Path("cut.wav") + ": " + warning}));
  EXPECT_EQ(doc["tracks"][0]["status"], "ok");

  EXPECT_EQ(RunCli({"decode", dir.Path("a.wav")}).err, "");  // a whole recording warns of nothing
}

// Gives what a reader delivers that missed one cell. The later cells move down by one, and the
// freed last place is cleared: 1 0 1 1 without cell 1 becomes 1 1 1 with a 0 behind the end.
// `cell` must lie below bitCount. The record is taken by value, so the caller's copy stays whole.
model::CardRecord WithoutCell(model::CardRecord r, int cell) {
  std::copy(r.bits.begin() + cell + 1, r.bits.begin() + r.bitCount, r.bits.begin() + cell);
  r.bits[--r.bitCount] = 0;
  return r;
}

TEST(Decode, RepairReportsTheEditAndLeavesTheFileAlone) {
  TempDir dir;
  const char* text = ";6011000990139424=2912101123456789?";
  const model::CardRecord clean = Built(text, 2);
  // 60 cells are 12 characters of 5, so the lost cell is the first of character 12, a 3 that
  // belongs to the hidden digits.
  const int lost = clean.decodeStart + 60;
  const std::string slipped = RecordBytes(WithoutCell(clean, lost));
  dir.Write("slip.dat", slipped);

  const CliRun plain = RunCli({"decode", "--json", dir.Path("slip.dat")});
  // Without --repair the slip must show as a failure; otherwise the repaired run would prove
  // nothing.
  EXPECT_EQ(plain.code, 1);
  EXPECT_NE(json::parse(plain.out)["tracks"][0]["status"], "ok");

  const CliRun repaired = RunCli({"decode", "--json", "--repair", "--show-pan", dir.Path("slip.dat")});
  EXPECT_EQ(repaired.code, 0);
  const json t = json::parse(repaired.out)["tracks"][0];
  EXPECT_EQ(t["status"], "ok");
  EXPECT_EQ(t["text"], text);
  ASSERT_EQ(t["repairs"].size(), 1u);
  // The expected kind follows from the cell that was taken out, so the text can be changed without
  // working out its bits again.
  EXPECT_EQ(t["repairs"][0]["kind"], clean.bits[lost] ? "inserted_1" : "inserted_0");
  EXPECT_EQ(t["cells_changed"], 1);
  EXPECT_EQ(json::parse(plain.out)["tracks"][0]["cells_changed"], 0);
  // The repair exists only in the report; the stored bytes stay as they were.
  EXPECT_EQ(dir.Read("slip.dat"), slipped);

  // The repair shifts cells, so the mask covers as far as it may have moved them.
  const json masked = json::parse(RunCli({"decode", "--json", "--repair", dir.Path("slip.dat")}).out)["tracks"][0];
  EXPECT_EQ(masked["text"], ";601100******9424=2912101123456789?");
  const std::string bits = masked["bits"];
  // Six hidden digits of 5 cells make 30, and the margin for the shift adds 2.
  EXPECT_EQ(static_cast<size_t>(std::count(bits.begin(), bits.end(), '*')), 6u * 5u + 2u);

  const CliRun report = RunCli({"decode", "--repair", dir.Path("slip.dat")});
  // The cell number comes from the JSON and not from `lost`: inside a run of equal cells, putting
  // the missing one back at either end gives the same track, so the reported place may differ from
  // the real one.
  const std::string line = std::string("  repariert: ") + (clean.bits[lost] ? "1" : "0") + " als Zelle " +
                           std::to_string(t["repairs"][0]["cell"].get<int>()) + " eingefügt\n";
  EXPECT_NE(report.out.find(line), std::string::npos) << report.out;
  EXPECT_NE(report.out.find(", LRC gut nach Reparatur (1 Zelle geändert): "), std::string::npos) << report.out;
}

TEST(Decode, RepairNamesAClockMisreadByItsCells) {
  TempDir dir;
  const char* text = ";6011000990139424=2912101123456789?";
  const model::CardRecord clean = Built(text, 2);
  // The clock took the 0 0 at `joined` for a 1, and the 1 at `split` for 0 0.
  const int joined = clean.decodeStart + 11;
  const int split = clean.decodeStart + 76;
  ASSERT_EQ(clean.bits[joined] + clean.bits[joined + 1], 0);
  ASSERT_EQ(clean.bits[split], 1);
  // The second 0 is taken out and the first becomes the 1, which leaves the record one cell
  // shorter.
  model::CardRecord asOne = WithoutCell(clean, joined + 1);
  asOne.bits[joined] = 1;
  model::CardRecord asZeros = clean;
  // Moves the tail, beginning with the 1 itself, up by one place to make room. The source is the
  // clean record, so nothing is read after being overwritten. The two zeros then cover the old 1
  // and its moved copy, and bitCount grows by one.
  std::copy_backward(clean.bits.begin() + split, clean.bits.begin() + clean.bitCount,
                     asZeros.bits.begin() + clean.bitCount + 1);
  asZeros.bits[split] = asZeros.bits[split + 1] = 0;
  ++asZeros.bitCount;
  dir.Write("one.dat", RecordBytes(asOne));
  dir.Write("zeros.dat", RecordBytes(asZeros));

  const json one = json::parse(RunCli({"decode", "--json", "--repair", "--show-pan", dir.Path("one.dat")}).out);
  EXPECT_EQ(one["tracks"][0]["text"], text);
  // The whole list is compared, so the misread must be explained by this single edit and not by a
  // pair of insertions or changes.
  EXPECT_EQ(one["tracks"][0]["repairs"], json::parse(R"([{"cell": )" + std::to_string(joined) +
                                                     R"(, "kind": "one_as_two_zeros"}])"));
  const std::string oneLine = "  repariert: 1 in Zelle " + std::to_string(joined) + " durch 0 0 ersetzt\n";
  const CliRun oneReport = RunCli({"decode", "--repair", dir.Path("one.dat")});
  EXPECT_NE(oneReport.out.find(oneLine), std::string::npos) << oneReport.out;

  const json zeros = json::parse(RunCli({"decode", "--json", "--repair", "--show-pan", dir.Path("zeros.dat")}).out);
  EXPECT_EQ(zeros["tracks"][0]["text"], text);
  EXPECT_EQ(zeros["tracks"][0]["repairs"], json::parse(R"([{"cell": )" + std::to_string(split) +
                                                       R"(, "kind": "two_zeros_as_one"}])"));
  // This report names two cells, because the 1 it puts in takes the place of both.
  const std::string zerosLine = "  repariert: 0 0 in Zellen " + std::to_string(split) + " und " +
                                std::to_string(split + 1) + " durch 1 ersetzt\n";
  const CliRun zerosReport = RunCli({"decode", "--repair", dir.Path("zeros.dat")});
  EXPECT_NE(zerosReport.out.find(zerosLine), std::string::npos) << zerosReport.out;
}

TEST(Decode, TwoSlipsAreReportedWithoutACleanResult) {
  TempDir dir;
  const model::CardRecord clean = Built(";6011000990139424=2912101123456789?", 2);
  // The later cell is removed first; the other way round, the first removal would shift the second
  // position by one.
  dir.Write("two.dat", RecordBytes(WithoutCell(WithoutCell(clean, clean.decodeStart + 150), clean.decodeStart + 30)));
  const CliRun run = RunCli({"decode", "--repair", dir.Path("two.dat")});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.out.find("  keine eindeutige Reparatur gefunden\n"), std::string::npos) << run.out;
  // A failed repair must not leave a line that claims a good check.
  EXPECT_EQ(run.out.find("LRC gut"), std::string::npos) << run.out;
}

}  // namespace
