/*
 * Pins down the byte protocol of the MSR reader/writer without a device: the commands that are
 * built, the answers that are parsed, the order of bits in raw data and the texts shown for a
 * status. The parsers look at the bytes received so far and report kDone, kNeedMore or kMalformed;
 * value and consumed matter once an answer is done. Raw block answers are put together from shared
 * pieces with Cat, run as a table of cases, and then cut at every length to show that a partial
 * answer is waited for and not refused.
 */
#include "devices/msr_protocol.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "tui/kit/cp437.h"

namespace {

using devices::MsrBytes;
using devices::MsrDensity;
using devices::MsrParse;

constexpr uint8_t E = devices::kMsrEsc;
// The ASCII file separator, which follows '?' at the end of a raw block.
constexpr uint8_t FS = 0x1C;

MsrBytes Cat(std::initializer_list<MsrBytes> parts) {
  MsrBytes all;
  for (const MsrBytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(MsrProtocol, CommandsAreEscAndALetterWithTheirArguments) {
  struct Case {
    const char* what;
    MsrBytes command;
    MsrBytes bytes;
  };
  // The byte after the command letter is not always the plain argument. Erase takes a select
  // value, so tracks 1, 2 and 3 become 0, 2 and 4, and a density byte stands for track and density
  // together, so each pair has its own value.
  const Case cases[] = {
      {"reset", devices::MsrResetCommand(), {E, 'a'}},
      {"communication test", devices::MsrCommunicationTestCommand(), {E, 'e'}},
      {"model", devices::MsrModelCommand(), {E, 't'}},
      {"firmware", devices::MsrFirmwareCommand(), {E, 'v'}},
      {"raw read", devices::MsrRawReadCommand(), {E, 'm'}},
      {"erase track 1", devices::MsrEraseCommand(devices::MsrEraseSelect(1)), {E, 'c', 0}},
      {"erase track 2", devices::MsrEraseCommand(devices::MsrEraseSelect(2)), {E, 'c', 2}},
      {"erase track 3", devices::MsrEraseCommand(devices::MsrEraseSelect(3)), {E, 'c', 4}},
      {"track 1 at 210", devices::MsrSetDensityCommand(1, MsrDensity::k210Bpi), {E, 'b', 0xA1}},
      {"track 1 at 75", devices::MsrSetDensityCommand(1, MsrDensity::k75Bpi), {E, 'b', 0xA0}},
      {"track 2 at 210", devices::MsrSetDensityCommand(2, MsrDensity::k210Bpi), {E, 'b', 0xD2}},
      {"track 2 at 75", devices::MsrSetDensityCommand(2, MsrDensity::k75Bpi), {E, 'b', 0x4B}},
      {"track 3 at 210", devices::MsrSetDensityCommand(3, MsrDensity::k210Bpi), {E, 'b', 0xC1}},
      {"track 3 at 75", devices::MsrSetDensityCommand(3, MsrDensity::k75Bpi), {E, 'b', 0xC0}},
      {"8/8/8 bits", devices::MsrSetBitsPerCharCommand(8, 8, 8), {E, 'o', 8, 8, 8}},
      {"7/5/5 bits", devices::MsrSetBitsPerCharCommand(7, 5, 5), {E, 'o', 7, 5, 5}},
      {"leading zeros", devices::MsrSetLeadingZerosCommand(61, 22), {E, 'z', 61, 22}},
      {"high coercivity", devices::MsrSetCoercivityCommand(devices::MsrCoercivity::kHigh), {E, 'x'}},
      {"low coercivity", devices::MsrSetCoercivityCommand(devices::MsrCoercivity::kLow), {E, 'y'}},
      {"which coercivity", devices::MsrGetCoercivityCommand(), {E, 'd'}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.command, c.bytes) << c.what;
}

TEST(MsrProtocol, RawWriteCarriesEveryTrackWithItsLength) {
  // An empty track is still sent, with length 0. The 0x1B in track 3 goes out as it is, without
  // escaping, because the length before it tells where the data ends.
  const devices::MsrRawTracks tracks{MsrBytes{}, MsrBytes{0x01, 0xFF}, MsrBytes{0x1B}};
  EXPECT_EQ(devices::MsrRawWriteCommand(tracks),
            (MsrBytes{E, 'n', E, 's', E, 1, 0, E, 2, 2, 0x01, 0xFF, E, 3, 1, 0x1B, '?', FS}));

  devices::MsrRawTracks longest;
  longest[0].assign(255, 0xAA);
  ASSERT_TRUE(devices::MsrRawWriteCommand(longest));
  // Two bytes of command, two of block head, three track heads of three bytes, 255 bytes of data
  // and two of block end make 270.
  EXPECT_EQ(devices::MsrRawWriteCommand(longest)->size(), 2u + 2 + 3 + 255 + 3 + 3 + 2);
  longest[0].push_back(0xAA);
  EXPECT_FALSE(devices::MsrRawWriteCommand(longest)) << "256 bytes do not fit the length byte";
}

// tracks and status are compared only when state is kDone; the other cases leave them empty and
// zero.
struct RawBlockCase {
  const char* name;
  MsrBytes bytes;
  MsrParse state;
  devices::MsrRawTracks tracks;
  uint8_t status;
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const RawBlockCase& c, std::ostream* os) { *os << c.name; }

class MsrRawBlockAnswer : public testing::TestWithParam<RawBlockCase> {};

TEST_P(MsrRawBlockAnswer, Parses) {
  const RawBlockCase& c = GetParam();
  // With true, the parser expects ESC and a status byte after the block; without them the answer
  // is not complete.
  const auto parsed = devices::ParseMsrRawBlock(c.bytes, true);
  ASSERT_EQ(parsed.state, c.state);
  if (c.state != MsrParse::kDone) return;
  EXPECT_EQ(parsed.value.tracks, c.tracks);
  EXPECT_EQ(parsed.value.status, c.status);
  // Every byte must be used up, the status included, or the rest would be taken for the start of
  // the next answer.
  EXPECT_EQ(parsed.consumed, c.bytes.size());
}

// These pieces must stay above kRawBlockCases. Objects in one source file are initialised from top
// to bottom, and the table copies them while it is being built.
const MsrBytes kBlockHead{E, 's'};
const MsrBytes kBlockEnd{'?', FS};
const MsrBytes kOk{E, 0x30};

// A length of 27 is the same byte as ESC, so a track of 27 bytes that begins with '+' opens
// exactly like the ESC '+' that marks an empty track. Only the bytes after it tell the two apart.
MsrBytes TwentySevenBytesFromPlus() {
  MsrBytes data(27, 0x55);
  data[0] = '+';
  return data;
}

// The data in ThreeTracks holds 0x1B and '?', which must not be taken for an ESC or the end of the
// block. An error status is a full answer with or without a block before it, but 0x30 alone is
// malformed, because success has to come with its tracks.
const RawBlockCase kRawBlockCases[] = {
    {"ThreeTracks",
     Cat({kBlockHead, {E, 1, 1, 0xA5, E, 2, 2, 0x00, 0x1B, E, 3, 1, '?'}, kBlockEnd, kOk}),
     MsrParse::kDone,
     {MsrBytes{0xA5}, MsrBytes{0x00, 0x1B}, MsrBytes{'?'}},
     0x30},
    {"EmptyTracksAsZeroLength",
     Cat({kBlockHead, {E, 1, 0, E, 2, 1, 0x80, E, 3, 0}, kBlockEnd, kOk}),
     MsrParse::kDone,
     {MsrBytes{}, MsrBytes{0x80}, MsrBytes{}},
     0x30},
    {"EmptyTracksAsEscPlus",
     Cat({kBlockHead, {E, 1, E, '+', E, 2, 1, 0x80, E, 3, E, '+'}, kBlockEnd, kOk}),
     MsrParse::kDone,
     {MsrBytes{}, MsrBytes{0x80}, MsrBytes{}},
     0x30},
    {"TwentySevenBytesStartingWithPlus",
     Cat({kBlockHead, {E, 1, 27}, TwentySevenBytesFromPlus(), {E, 2, 0, E, 3, 0}, kBlockEnd, kOk}),
     MsrParse::kDone,
     {TwentySevenBytesFromPlus(), MsrBytes{}, MsrBytes{}},
     0x30},
    {"SwipeErrorAfterBlock",
     Cat({kBlockHead, {E, 1, 0, E, 2, 0, E, 3, 0}, kBlockEnd, {E, 0x39}}),
     MsrParse::kDone,
     {},
     0x39},
    {"SwipeErrorAlone", {E, 0x39}, MsrParse::kDone, {}, 0x39},
    {"ReadErrorAlone", {E, 0x31}, MsrParse::kDone, {}, 0x31},
    {"OkAloneIsNoAnswer", {E, 0x30}, MsrParse::kMalformed, {}, 0},
    {"TracksOutOfOrder", Cat({kBlockHead, {E, 2, 0}}), MsrParse::kMalformed, {}, 0},
    {"NoFileSeparator", Cat({kBlockHead, {E, 1, 0, E, 2, 0, E, 3, 0, '?', '?'}}), MsrParse::kMalformed, {}, 0},
    {"UnknownStatus", Cat({kBlockHead, {E, 1, 0, E, 2, 0, E, 3, 0}, kBlockEnd, {E, 'Q'}}), MsrParse::kMalformed, {}, 0},
    {"NoEsc", {'x', 's'}, MsrParse::kMalformed, {}, 0},
    {"Nothing", {}, MsrParse::kNeedMore, {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Answers, MsrRawBlockAnswer, testing::ValuesIn(kRawBlockCases),
                         [](const testing::TestParamInfo<RawBlockCase>& param) { return param.param.name; });

TEST(MsrProtocol, EveryPrefixOfARawAnswerWaitsForMore) {
  // Holds both readings of ESC '+': the mark of an empty track 1, and the length 27 with the first
  // data byte of track 3. A prefix that ends between or just after those two bytes must wait as
  // well.
  const MsrBytes answer =
      Cat({kBlockHead, {E, 1, E, '+', E, 2, 3, 1, 2, 3, E, 3, 27}, TwentySevenBytesFromPlus(), kBlockEnd, kOk});
  ASSERT_EQ(devices::ParseMsrRawBlock(answer, true).state, MsrParse::kDone);
  for (std::size_t length = 0; length < answer.size(); ++length) {
    EXPECT_EQ(devices::ParseMsrRawBlock(std::span(answer).first(length), true).state, MsrParse::kNeedMore) << length;
  }
  // Takes off ESC and status. With true the same bytes would still be waiting, as the loop has
  // shown; with false the block is complete.
  const MsrBytes block(answer.begin(), answer.end() - 2);
  EXPECT_EQ(devices::ParseMsrRawBlock(block, false).state, MsrParse::kDone) << "a write block has no status";
}

TEST(MsrProtocol, EraseSelectsTracksAsTheManualNumbersThem) {
  struct Case {
    std::array<bool, 3> tracks;
    std::optional<uint8_t> select;
  };
  // Combined tracks add up as bits 1, 2 and 4, so tracks 1 and 3 give 5. Track 1 alone breaks the
  // pattern with 0 instead of 1. No track at all must give no value, since 0 would erase track 1.
  const Case cases[] = {{{true, false, false}, 0}, {{false, true, false}, 2}, {{false, false, true}, 4},
                        {{true, true, false}, 3},  {{true, false, true}, 5},  {{false, true, true}, 6},
                        {{true, true, true}, 7},   {{false, false, false}, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(devices::MsrEraseSelectOf(c.tracks), c.select);
}

TEST(MsrProtocol, ShortAnswers) {
  EXPECT_EQ(devices::ParseMsrStatus(MsrBytes{E, 0x30}).value, 0x30);
  EXPECT_EQ(devices::ParseMsrStatus(MsrBytes{E, 'A'}).value, 'A');
  // The 'x' belongs to whatever comes next; consumed tells the caller to drop only two bytes.
  EXPECT_EQ(devices::ParseMsrStatus(MsrBytes{E, 0x39, 'x'}).consumed, 2u);
  EXPECT_EQ(devices::ParseMsrStatus(MsrBytes{E}).state, MsrParse::kNeedMore);
  EXPECT_EQ(devices::ParseMsrStatus(MsrBytes{E, 'y'}).state, MsrParse::kMalformed);
  EXPECT_EQ(devices::ParseMsrStatus(MsrBytes{0x30}).state, MsrParse::kMalformed);

  EXPECT_EQ(devices::ParseMsrCommunicationTest(MsrBytes{E, 'y'}).state, MsrParse::kDone);
  EXPECT_EQ(devices::ParseMsrCommunicationTest(MsrBytes{E, 'Y'}).state, MsrParse::kMalformed);
  // An answer that starts with 'y' counts as done after that one byte, and the ESC 'y' behind it
  // stays unread.
  const auto escLost = devices::ParseMsrCommunicationTest(MsrBytes{'y', E, 'y'});
  EXPECT_EQ(escLost.state, MsrParse::kDone) << "some adapters lose the ESC";
  EXPECT_EQ(escLost.consumed, 1u);

  for (uint8_t letter : {'h', 'H'}) {
    EXPECT_EQ(devices::ParseMsrCoercivity(MsrBytes{E, letter}).value, devices::MsrCoercivity::kHigh);
  }
  for (uint8_t letter : {'l', 'L'}) {
    EXPECT_EQ(devices::ParseMsrCoercivity(MsrBytes{E, letter}).value, devices::MsrCoercivity::kLow);
  }
  EXPECT_EQ(devices::ParseMsrCoercivity(MsrBytes{E}).state, MsrParse::kNeedMore);
  EXPECT_EQ(devices::ParseMsrCoercivity(MsrBytes{E, 0x30}).state, MsrParse::kMalformed);

  EXPECT_EQ(devices::ParseMsrModel(MsrBytes{E, '3', 'S'}).value, '3');
  // The model digit is not enough: the answer is done only with the capital 'S' behind it, and a
  // small 's' is refused.
  EXPECT_EQ(devices::ParseMsrModel(MsrBytes{E, '3'}).state, MsrParse::kNeedMore);
  EXPECT_EQ(devices::ParseMsrModel(MsrBytes{E, '3', 's'}).state, MsrParse::kMalformed);

  const MsrBytes firmware{E, 'R', 'E', 'V', 'H', '1', '.', '0', '2'};
  EXPECT_EQ(devices::ParseMsrFirmware(firmware).value, "REVH1.02");
  // ESC and "REVH" match so far but the version is incomplete, so the parser waits. The 'X' below
  // departs from "REV" and is refused at once, without waiting for the full length.
  EXPECT_EQ(devices::ParseMsrFirmware(std::span(firmware).first(5)).state, MsrParse::kNeedMore);
  EXPECT_EQ(devices::ParseMsrFirmware(MsrBytes{E, 'R', 'X'}).state, MsrParse::kMalformed);

  // After status 0x30 three sizes must follow, one for each track, so two of them leave the parser
  // waiting. After the refusal 0x32 the status can be read with nothing behind it.
  const auto bits = devices::ParseMsrBitsPerChar(MsrBytes{E, 0x30, 8, 8, 7});
  ASSERT_EQ(bits.state, MsrParse::kDone);
  EXPECT_EQ(bits.value.bits, (std::array<uint8_t, 3>{8, 8, 7}));
  EXPECT_EQ(devices::ParseMsrBitsPerChar(MsrBytes{E, 0x30, 8, 8}).state, MsrParse::kNeedMore);
  EXPECT_EQ(devices::ParseMsrBitsPerChar(MsrBytes{E, 0x32}).value.status, 0x32) << "a refusal has no settings";
}

TEST(MsrProtocol, RawReadIsMsbFirstAndRawWriteLsbFirst) {
  // The top bit of a byte is the first cell: 0x80 starts with a 1, and 0x03 ends with two.
  const MsrBytes read{0x80, 0x03};
  EXPECT_EQ(devices::CellsFromRawRead(read), (devices::MsrCells{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
  // Ten cells need two bytes. Lowest bit first, the opening 1, 1 gives 0x03 and the closing 0, 1
  // gives 0x02; highest bit first, the same cells give 0xC0 and 0x40. The six unused bits are
  // zero.
  const devices::MsrCells cells{1, 1, 0, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(devices::RawWriteBytesFromCells(cells), (MsrBytes{0x03, 0x02})) << "the last byte is padded";
  EXPECT_EQ(devices::MsrBytesFromCells(cells, devices::MsrBitOrder::kMsbFirst), (MsrBytes{0xC0, 0x40}));
  // The trap: the bytes a raw read gives are written back bit-reversed.
  EXPECT_EQ(devices::RawWriteBytesFromCells(devices::CellsFromRawRead(MsrBytes{0x0B, 0xF0})), (MsrBytes{0xD0, 0x0F}));
  EXPECT_TRUE(devices::CellsFromRawRead(MsrBytes{}).empty());
}

TEST(MsrProtocol, StatusTextsForThePromptLine) {
  EXPECT_EQ(devices::MsrStatusText(0x30), kit::Cp437FromUtf8("Gerät: ausgeführt, alles in Ordnung"));
  EXPECT_EQ(devices::MsrStatusText(0x39), kit::Cp437FromUtf8("Gerät: Karte zu schnell oder zu langsam durchgezogen"));
  EXPECT_EQ(devices::MsrStatusText(0x7F), kit::Cp437FromUtf8("Gerät: unbekannte Meldung $7F"));
  const uint8_t statuses[] = {0x30, 0x31, 0x32, 0x34, 0x39, 'A', 0x7F};
  std::set<std::string> texts;
  for (uint8_t status : statuses) {
    const std::string text = devices::MsrStatusText(status);
    // The text is CP437, one byte for each character, so size() counts screen columns even with
    // umlauts.
    EXPECT_LE(text.size(), 78u) << "fits the prompt line";
    texts.insert(text);
  }
  // The set drops equal texts, so the counts match only if all of them differ, the one for the
  // unknown 0x7F included.
  EXPECT_EQ(texts.size(), std::size(statuses)) << "each status has its own line";
}

}  // namespace
