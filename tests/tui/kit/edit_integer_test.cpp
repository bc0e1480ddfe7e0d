/*
 * Exercises the parser for typed whole numbers and the one-line field that edits an int16_t. The
 * field tests queue their keys first and then call EditInteger, which runs until a key ends the
 * edit, so the script has to finish with an accepted Enter or an Esc. Results come back in three
 * places: the returned escape flag, the value passed by reference and the terminal's beep count.
 * The last test also reads the screen cells behind the field.
 */
#include "tui/kit/edit_integer.h"

#include <gtest/gtest.h>

#include <string>

#include "tui/kit/keys.h"
#include "support/headless_terminal.h"

namespace {

namespace key = kit::key;
using testing_support::HeadlessTerminal;

// Digits after $ are taken as a 16-bit pattern, so $FFFF gives -1, while decimal text has to fit
// -32768..32767. A sign and $ do not go together, and blanks are dropped at the ends but refused
// between digits.
TEST(ParseInteger, WholeNumbersOnly) {
  struct Case {
    const char* text;
    std::optional<int16_t> value;
  };
  const Case cases[] = {
      {"42", 42},         {" 42 ", 42},        {"-99", -99},        {"+7", 7},         {"$1F", 31},
      {"$ff", 255},       {"$FFFF", -1},       {"-32768", -32768},  {"32767", 32767},  {"", std::nullopt},
      {"   ", std::nullopt}, {"1 2", std::nullopt}, {"-", std::nullopt}, {"$", std::nullopt},
      {"12a", std::nullopt}, {"$-1", std::nullopt}, {"-$1", std::nullopt}, {"32768", std::nullopt},
      {"$10000", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::ParseInteger(c.text), c.value) << '"' << c.text << '"';
}

// Members are built in declaration order, so screen and terminal must stay above the console
// constructed from them.
struct FieldRig {
  kit::TextScreen screen;
  HeadlessTerminal terminal;
  kit::Console console{screen, terminal};
};

constexpr kit::EditFlags kDialogFlags{.forceUpperCase = true, .insertMode = false, .clearOnFirstChar = true};
constexpr int kRow = 2, kCol = 17;
constexpr uint8_t kFieldAttr = 0x3F;

struct FieldCase {
  const char* typed;  // replaces the old value (first key clears), then Enter
  // Equal bounds switch the range check off: with 5 and 5 the table still accepts -1, and with 0
  // and 0 it accepts 255.
  int16_t low, high;
  bool accepted;
  int16_t value;  // when accepted
};

TEST(EditInteger, AcceptsWholeNumbersInRangeAndRefusesTheRestWithABeep) {
  const FieldCase cases[] = {
      {"$1F", 1, 99, true, 31},   {"-99", -99, 99, true, -99}, {"-99", 1, 99, false, 0},
      {"100", 1, 99, false, 0},   {"100", -99, 99, false, 0},  {"0", 1, 99, false, 0},
      {"1 2", 1, 99, false, 0},   {"-5", 1, 99, false, 0},     {"999", 1, 999, true, 999},
      {"$FF", 0, 0, true, 255},   {"-1", 5, 5, true, -1},      {"1", 1, 99, true, 1},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.typed);
    FieldRig rig;
    rig.terminal.Type(c.typed);
    rig.terminal.Key(key::kEnter);
    if (!c.accepted) rig.terminal.Key(key::kEsc);  // the field stays open after the refusal
    // 20 is not among the accepted values of the table, so an untouched value can be told from a
    // stored one.
    int16_t value = 20;
    bool escaped = kit::EditInteger(rig.console, "", {kRow, kCol, 3, {0x1F, kFieldAttr}}, c.low, c.high, kDialogFlags,
                                    value);
    EXPECT_EQ(escaped, !c.accepted);
    EXPECT_EQ(value, c.accepted ? c.value : 20);
    EXPECT_EQ(rig.terminal.beeps, c.accepted ? 0 : 1);
    EXPECT_TRUE(rig.terminal.ScriptEmpty());
  }
}

TEST(EditInteger, AnEmptyFieldIsNoNumber) {
  FieldRig rig;
  rig.terminal.Key(key::kCtrlY);  // deletes everything
  // Both Enters are refused with a beep and leave the field open; the Esc then ends the edit.
  rig.terminal.Key(key::kEnter);
  rig.terminal.Key(key::kEnter);
  rig.terminal.Key(key::kEsc);
  int16_t value = 20;
  EXPECT_TRUE(kit::EditInteger(rig.console, "", {kRow, kCol, 3, {0x1F, kFieldAttr}}, 1, 99, kDialogFlags, value));
  EXPECT_EQ(rig.terminal.beeps, 2);
  EXPECT_EQ(value, 20);
}

TEST(EditInteger, EditingGoesOnWithTheTypedTextAfterARefusal) {
  FieldRig rig;
  rig.terminal.Type("100\r");    // refused
  rig.terminal.Key(key::kBackspace);  // "10", not cleared by the next key
  rig.terminal.Type("\r");
  int16_t value = 20;
  EXPECT_FALSE(kit::EditInteger(rig.console, "", {kRow, kCol, 3, {0x1F, kFieldAttr}}, 1, 99, kDialogFlags, value));
  EXPECT_EQ(value, 10);
  EXPECT_EQ(rig.terminal.beeps, 1);
}

TEST(EditInteger, EscShowsTheOldValueAgain) {
  FieldRig rig;
  rig.terminal.Type("7");
  rig.terminal.Key(key::kEsc);
  int16_t value = -10;
  EXPECT_TRUE(kit::EditInteger(rig.console, "Wert: ", {kRow, kCol, 3, {0x1F, kFieldAttr}}, -99, 99, kDialogFlags, value));
  EXPECT_EQ(value, -10);
  EXPECT_EQ(rig.screen.RowText(kRow).substr(kCol - 1, 10), "Wert: -10 ");
  // The field is one cell wider than its length of 3, so columns 23 to 26 carry its attribute.
  for (int col = kCol + 6; col <= kCol + 9; ++col) EXPECT_EQ(rig.screen.At(col, kRow).attr, kFieldAttr);

  FieldRig refused;  // also after a refusal, when the editor's own start text is the typed one
  refused.terminal.Type("555\r");
  refused.terminal.Key(key::kEsc);
  value = 20;
  EXPECT_TRUE(kit::EditInteger(refused.console, "", {kRow, kCol, 3, {0x1F, kFieldAttr}}, 1, 99, kDialogFlags, value));
  // The two blanks show that the rest of the longer "555" is wiped when "20" is drawn over it.
  EXPECT_EQ(refused.screen.RowText(kRow).substr(kCol - 1, 4), "20  ");
}

}  // namespace
