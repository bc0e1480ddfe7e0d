#include "platform/key_map.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tui/kit/keys.h"
#include "platform/curses_api.h"

namespace platform {
namespace {

namespace key = kit::key;

TEST(DosKeyForByte, MapsControlCharactersAndKeepsTheRest) {
  struct Case {
    int byte;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {127, key::kBackspace}, {8, key::kBackspace}, {'\r', key::kEnter}, {'\n', key::kEnter},
      {27, key::kEsc},        {3, key::kCtrlC},     {1, 1},              {26, 26},
      {9, 9},                 {'a', 'a'},           {'@', '@'},          {'~', '~'},
      {0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DosKeyForByte(c.byte), c.expected) << c.byte;
}

TEST(DosKeyForCursesKey, MapsFunctionAndCursorKeysToScanCodes) {
  struct Case {
    int cursesKey;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {KEY_F(1), key::Extended(59)},   {KEY_F(7), key::Extended(65)},  {KEY_F(10), key::Extended(68)},
      {KEY_HOME, key::Extended(71)},   {KEY_UP, key::Extended(72)},    {KEY_PPAGE, key::Extended(73)},
      {KEY_LEFT, key::Extended(75)},   {KEY_RIGHT, key::Extended(77)}, {KEY_END, key::Extended(79)},
      {KEY_DOWN, key::Extended(80)},   {KEY_NPAGE, key::Extended(81)}, {KEY_IC, key::Extended(82)},
      {KEY_DC, key::Extended(83)},     {KEY_BACKSPACE, 8},             {KEY_ENTER, 13},
      // the keypad's corners and the vt220 names of Home and End
      {KEY_A1, key::Extended(71)},     {KEY_C3, key::Extended(81)},    {KEY_FIND, key::Extended(71)},
      {KEY_SELECT, key::Extended(79)},
      // keys the program does not know
      {KEY_F(11), std::nullopt},       {KEY_B2, std::nullopt},         {KEY_SLEFT, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DosKeyForCursesKey(c.cursesKey), c.expected) << c.cursesKey;
}

TEST(CtrlCursorSequences, CoverXtermAndRxvtForAllFourKeys) {
  auto lookup = [](const std::string& sequence) -> std::optional<int> {
    for (const KeySequence& k : CtrlCursorSequences())
      if (sequence == k.sequence) return k.dosKey;
    return std::nullopt;
  };
  EXPECT_EQ(lookup("\033[1;5D"), key::Extended(key::kCtrlLeft));
  EXPECT_EQ(lookup("\033[1;5C"), key::Extended(key::kCtrlRight));
  EXPECT_EQ(lookup("\033[1;5H"), key::Extended(key::kCtrlHome));
  EXPECT_EQ(lookup("\033[1;5F"), key::Extended(key::kCtrlEnd));
  EXPECT_EQ(lookup("\033Od"), key::Extended(key::kCtrlLeft));
  EXPECT_EQ(lookup("\033Oc"), key::Extended(key::kCtrlRight));
  EXPECT_EQ(lookup("\033[7^"), key::Extended(key::kCtrlHome));
  EXPECT_EQ(lookup("\033[8^"), key::Extended(key::kCtrlEnd));
  std::set<std::string> distinct;
  for (const KeySequence& k : CtrlCursorSequences()) EXPECT_TRUE(distinct.insert(k.sequence).second) << k.sequence;
}

// Feeds the bytes of typed text beyond ASCII and collects what comes out.
struct Typed {
  std::vector<int> keys;
  int dropped = 0;
};
Typed Decode(const std::string& bytes) {
  TypedTextDecoder decoder;
  Typed out;
  for (char c : bytes) {
    auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      if (decoder.Interrupt()) ++out.dropped;
      out.keys.push_back(byte);
      continue;
    }
    TypedTextDecoder::Result r = decoder.Feed(byte);
    if (r.outcome == TypedTextDecoder::Outcome::kKey) out.keys.push_back(r.key);
    if (r.outcome == TypedTextDecoder::Outcome::kDropped) ++out.dropped;
  }
  return out;
}

TEST(TypedTextDecoder, TurnsUtf8IntoCp437AndDropsWhatTheCodePageLacks) {
  struct Case {
    std::string utf8;
    std::vector<int> keys;
    int dropped;
  };
  const Case cases[] = {
      {"ä", {0x84}, 0},
      {"ß", {0xE1}, 0},
      {"Ö", {0x99}, 0},
      {"é", {0x82}, 0},
      {"½", {0xAB}, 0},
      {"Ä€ü", {0x8E, 0x81}, 1},   // the euro sign is not in code page 437
      {"a😀b", {'a', 'b'}, 1},    // nor are four-byte characters
      {"§", {}, 1},                // CP437 has it at 0x15, which would act as Ctrl-U
      {"\xC3", {}, 0},             // unfinished: waits for more
      {"\xC3" "a", {'a'}, 1},      // ... and is dropped when ASCII follows
      {"\xC3\xC3\xA4", {0x84}, 1}, // a new lead byte restarts the sequence
      {"\xA4", {}, 1},             // a stray continuation byte
      {"\xC1\x81", {}, 2},         // overlong 'A': invalid lead, then stray byte
      {"\xE0\x81\x81", {}, 1},     // overlong in three bytes
      {"\xFF", {}, 1},
  };
  for (const Case& c : cases) {
    Typed got = Decode(c.utf8);
    EXPECT_EQ(got.keys, c.keys) << c.utf8;
    EXPECT_EQ(got.dropped, c.dropped) << c.utf8;
  }
}

}  // namespace
}  // namespace platform
