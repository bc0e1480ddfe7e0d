/*
 * Drives the line editor with scripted keys and compares the text, the escape flag and the place
 * of the cursor. Most behaviour sits in one table, whose rows run through a single parameterized
 * test; two further tests look at the drawn cells and at the screen state that the editor puts
 * back. The cursor is sampled from inside the terminal when a key is taken, because the editor
 * restores the old cursor before it returns. Text, start value and keys are code page bytes, not
 * UTF-8.
 */
#include "tui/kit/edit_string.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <variant>
#include <vector>

#include "tui/kit/keys.h"
#include "support/case_name.h"
#include "support/headless_terminal.h"

namespace {

namespace key = kit::key;
using kit::EditFlags;
using testing_support::HeadlessTerminal;

// Notes where the screen cursor stands each time the editor takes a key, so
// a test sees the cursor as the user saw it when he pressed Enter or Esc.
class CursorWatchingTerminal : public HeadlessTerminal {
 public:
  // Keeps a reference, so the screen has to outlive the terminal; LineEditRig declares it first
  // for that reason.
  explicit CursorWatchingTerminal(const kit::TextScreen& screen) : screen_(screen) {}
  int TakeKey() override {
    // Row and column count from 1, the offset from 0. One linear number lets a field that wraps to
    // the next row be measured like any other: row 10, column 11 gives 9 * 80 + 10 = 730.
    cursorOffset = (screen_.cursorRow() - 1) * kit::kScreenCols + screen_.cursorCol() - 1;
    cursorVisible = screen_.cursorVisible;
    // The key is handed out after the sampling, so when the edit is over the members still
    // describe the moment before the last key took effect.
    return HeadlessTerminal::TakeKey();
  }
  // No real position gives -1, so it means that no key has been taken yet.
  int cursorOffset = -1;
  bool cursorVisible = false;

 private:
  const kit::TextScreen& screen_;
};

// A type of its own keeps scan codes apart in the variant; a bare uint8_t would convert to int and
// be sent as a plain code.
struct Ext {
  uint8_t scan;
};
// One piece of a key script: typed bytes, a single code, or an extended key.
using KeyPiece = std::variant<std::string, int, Ext>;

struct LineEditRig {
  kit::TextScreen screen;
  CursorWatchingTerminal terminal{screen};
  kit::Console console{screen, terminal};

  // Queues the pieces in order. A string counts as one key per byte, so {"xy", kEnter} is three
  // keys. Has to run before EditString, which reads the queue.
  void Script(const std::vector<KeyPiece>& keys) {
    for (const KeyPiece& piece : keys) {
      if (auto* typed = std::get_if<std::string>(&piece))
        terminal.Type(*typed);
      else if (auto* code = std::get_if<int>(&piece))
        terminal.Key(*code);
      else
        terminal.Extended(std::get<Ext>(piece).scan);
    }
  }
};

constexpr int kRow = 10;
constexpr int kCol = 5;
const std::string kPrompt = "Name: ";
// The 6 is the length of kPrompt and must change with it. Here the field starts at 9 * 80 + 4 + 6
// = 730, the same zero-based scale as cursorOffset.
constexpr int kFieldOffset = (kRow - 1) * 80 + (kCol - 1) + 6;

struct EditCase {
  // Also turned into the name of the test, so two rows must not end up with the same one.
  const char* what;
  std::string start;
  EditFlags flags;
  // Counts characters for inserting; overwriting can fill one more. With 0, overwrite mode still
  // takes the "x" of "xy" and insert mode takes nothing.
  int maxLength;
  std::vector<KeyPiece> keys;  // the last one ends the edit
  // The result after blanks at both ends are trimmed, which also happens on Esc: "  AB " comes
  // back as "AB".
  std::string text;
  int cursor;  // in the field when the last key was taken
  bool escaped;
};

const EditFlags kOverwrite{};
const EditFlags kAtEnd{.cursorAtEnd = true};
const EditFlags kInsert{.insertMode = true};
// The clearing applies just to a character typed as the very first key. After Left or Home the old
// text stays and "z" is inserted into it.
const EditFlags kComment{.cursorAtEnd = true, .insertMode = true, .clearOnFirstChar = true};
const EditFlags kUpper{.forceUpperCase = true};
const EditFlags kClearOverwrite{.clearOnFirstChar = true};

const int kEnter = key::kEnter;
const int kEsc = key::kEsc;

// The cursor column can exceed the length of the result, because trimming comes after the last
// key: "  A B  " leaves the cursor at 7 though "A B" has 3 characters. Ctrl-P makes the next plain
// key literal, so an Enter after it is stored as \r and the edit goes on; an extended key after it
// is swallowed.
const std::vector<EditCase> kCases = {
    {"enter at once", "ABC", kOverwrite, 10, {kEnter}, "ABC", 0, false},
    {"cursor at end", "ABC", kAtEnd, 10, {kEnter}, "ABC", 3, false},
    {"overwrite", "ABCD", kOverwrite, 10, {"xy", kEnter}, "xyCD", 2, false},
    {"overwrite appends", "AB", kAtEnd, 10, {"xy", kEnter}, "ABxy", 4, false},
    {"insert", "ABCD", kInsert, 10, {"xy", kEnter}, "xyABCD", 2, false},
    {"esc restores", "ABCD", kOverwrite, 10, {"xy", kEsc}, "ABCD", 2, true},
    {"ctrl-c abandons like esc", "ABCD", kInsert, 10, {"xy", key::kCtrlC}, "ABCD", 2, true},
    {"first char clears", "old text", kComment, 68, {"n", "ew", kEnter}, "new", 3, false},
    {"first char clears in overwrite", "ABCD", kClearOverwrite, 10, {"z", kEnter}, "z", 1, false},
    {"cursor key first keeps", "ABCD", kComment, 68, {Ext{key::kLeft}, "z", kEnter}, "ABCzD", 4, false},
    {"home first keeps", "ABCD", kComment, 68, {Ext{key::kHome}, "z", kEnter}, "zABCD", 1, false},
    {"first char clears, then esc", "ABCD", kComment, 68, {"z", kEsc}, "ABCD", 1, true},
    // Overwriting also takes the cell behind the last of maxLength positions.
    {"overwrite up to max", "ABC", kAtEnd, 5, {"defgh", kEnter}, "ABCdef", 6, false},
    {"overwrite at max replaces", "ABCDE", kOverwrite, 5, {Ext{key::kEnd}, Ext{key::kLeft}, "xyz", kEnter},
     "ABCDxy", 6, false},
    {"insert up to max", "ABCD", kInsert, 5, {"xyz", kEnter}, "xABCD", 1, false},
    {"start cut to max", "ABCDEFG", kAtEnd, 4, {kEnter}, "ABCD", 4, false},
    {"esc gives the cut start", "ABCDEFG", kOverwrite, 4, {"x", kEsc}, "ABCD", 1, true},
    {"max above 254 counts as 254", std::string(300, 'a'), kAtEnd, 400, {kEnter}, std::string(254, 'a'), 254, false},
    {"left stops at start", "AB", kOverwrite, 10, {Ext{key::kLeft}, "x", kEnter}, "xB", 1, false},
    {"right stops at end", "AB", kOverwrite, 10, {Ext{key::kRight}, Ext{key::kRight}, Ext{key::kRight}, kEnter},
     "AB", 2, false},
    {"home and end", "ABC", kOverwrite, 10, {Ext{key::kEnd}, "x", Ext{key::kHome}, "y", kEnter}, "yBCx", 1, false},
    {"ctrl-left by words", "one two  three", kAtEnd, 20, {Ext{key::kCtrlLeft}, Ext{key::kCtrlLeft}, kEnter},
     "one two  three", 4, false},
    {"ctrl-left stops at start", "one", kAtEnd, 20, {Ext{key::kCtrlLeft}, Ext{key::kCtrlLeft}, kEnter}, "one", 0,
     false},
    {"ctrl-right by words", "one two  three", kOverwrite, 20, {Ext{key::kCtrlRight}, Ext{key::kCtrlRight}, kEnter},
     "one two  three", 9, false},
    {"ctrl-right stops at end", "one two", kOverwrite, 20,
     {Ext{key::kCtrlRight}, Ext{key::kCtrlRight}, Ext{key::kCtrlRight}, kEnter}, "one two", 7, false},
    {"backspace", "ABCD", kAtEnd, 10, {key::kBackspace, key::kBackspace, kEnter}, "AB", 2, false},
    {"backspace at start", "ABCD", kOverwrite, 10, {key::kBackspace, kEnter}, "ABCD", 0, false},
    {"del", "ABCD", kOverwrite, 10, {Ext{key::kRight}, Ext{key::kDel}, kEnter}, "ACD", 1, false},
    {"del at end", "ABCD", kAtEnd, 10, {Ext{key::kDel}, kEnter}, "ABCD", 4, false},
    {"ctrl-end", "ABCDEF", kOverwrite, 10, {Ext{key::kRight}, Ext{key::kRight}, Ext{key::kCtrlEnd}, kEnter}, "AB", 2,
     false},
    {"ctrl-home", "ABCDEF", kOverwrite, 10, {Ext{key::kRight}, Ext{key::kRight}, Ext{key::kCtrlHome}, kEnter},
     "CDEF", 0, false},
    {"ctrl-y", "ABCDEF", kAtEnd, 10, {key::kCtrlY, "z", kEnter}, "z", 1, false},
    {"ctrl-t deletes the word and its blanks", "one two three", kOverwrite, 20, {key::kCtrlT, kEnter}, "two three", 0,
     false},
    {"ctrl-t inside a word", "one two three", kOverwrite, 20, {Ext{key::kRight}, key::kCtrlT, kEnter}, "otwo three",
     1, false},
    {"ins toggles", "ABCD", kOverwrite, 10, {"x", Ext{key::kIns}, "y", Ext{key::kIns}, "z", kEnter}, "xyzCD", 3,
     false},
    {"ctrl-r restores", "ABCD", kAtEnd, 10, {key::kBackspace, "xyz", key::kCtrlR, kEnter}, "ABCD", 4, false},
    {"ctrl-p takes a control code", "", kOverwrite, 10, {"a", key::kCtrlP, 1, key::kCtrlP, kEnter, "b", kEnter},
     "a\x01\rb", 4, false},
    {"ctrl-p takes 127", "", kOverwrite, 10, {key::kCtrlP, 127, kEnter}, "\x7f", 1, false},
    {"ctrl-p before an extended key takes nothing", "AB", kOverwrite, 10, {key::kCtrlP, Ext{key::kRight}, kEnter},
     "AB", 0, false},
    {"f1 and other keys do nothing", "AB", kOverwrite, 10, {Ext{key::kF1}, Ext{key::kUp}, 9, 127, 1, kEnter}, "AB",
     0, false},
    {"upper case", "", kUpper, 10, {"az\x84\x81\x82\xA0\x93\xA4" "1", kEnter}, "AZ\x8E\x9A\x90" "AO\xA5" "1", 9,
     false},
    {"code page bytes kept", "", kInsert, 10, {"Gr\x81\xE1" "e", kEnter}, "Gr\x81\xE1" "e", 5, false},
    {"blanks trimmed", "", kInsert, 10, {"  A B  ", kEnter}, "A B", 7, false},
    {"blanks trimmed when escaped", "  AB ", kOverwrite, 10, {kEsc}, "AB", 0, true},
    {"empty accepted", "ABC", kAtEnd, 10, {key::kCtrlY, kEnter}, "", 0, false},
    {"max 0 takes one in overwrite", "ABC", kOverwrite, 0, {"xy", kEnter}, "x", 1, false},
    {"max 0 takes nothing in insert", "ABC", kInsert, 0, {"xy", kEnter}, "", 0, false},
};

// Adds nothing to the base class; it gives the table a suite name to be instantiated under.
class EditStringTable : public testing::TestWithParam<EditCase> {};

TEST_P(EditStringTable, KeysGiveTextCursorAndEscaped) {
  const EditCase& c = GetParam();
  LineEditRig rig;
  rig.Script(c.keys);
  // In and out parameter: it goes in as the start text and is compared afterwards even when the
  // edit was abandoned. Esc gives back the start text as cut to the maximum, so "ABCDEFG" with 4
  // becomes "ABCD".
  std::string text = c.start;
  bool escaped = kit::EditString(rig.console, kPrompt, {kRow, kCol, c.maxLength, {0x1F, 0x71, 0x61}}, c.flags, text);
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(escaped, c.escaped);
  // Relative to the field, so 0 is its first cell and the table need not know prompt or position.
  EXPECT_EQ(rig.terminal.cursorOffset - kFieldOffset, c.cursor);
  EXPECT_TRUE(rig.terminal.ScriptEmpty());
}

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EditCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.what; }
// googletest accepts just letters, digits and underscores in these names, hence the detour through
// CaseName for texts with blanks and hyphens.
INSTANTIATE_TEST_SUITE_P(Keys, EditStringTable, testing::ValuesIn(kCases),
                         [](const auto& param) { return testing_support::CaseName(param.param.what); });

TEST(EditString, ShowsPromptFieldAndControlCharactersAndWrapsToTheNextRow) {
  LineEditRig rig;
  rig.screen.SetWindow(20, 5, 40, 8);  // the editor works in absolute positions all the same
  rig.terminal.Type("\r");
  std::string text = "ab\x01z";
  // Prompt at row 3, columns 75..78; the 11-cell field runs from column 79 on and continues on row 4.
  EXPECT_FALSE(kit::EditString(rig.console, "Pr: ", {3, 75, 10, {0x1D, 0x3F, 0x6F}}, {}, text));
  // Column 75 is index 74 of the row text. Six cells remain on the row, four for the prompt and
  // two for "ab".
  EXPECT_EQ(rig.screen.RowText(3).substr(74), "Pr: ab");
  EXPECT_EQ(rig.screen.At(75, 3).attr, 0x1D);
  EXPECT_EQ(rig.screen.At(79, 3).attr, 0x3F);
  // Two of the 11 field cells fit on row 3, so nine follow here: the control character, "z" and
  // seven blanks. The tenth character of this piece already lies outside the field.
  EXPECT_EQ(rig.screen.RowText(4).substr(0, 10), "Az        ");
  EXPECT_EQ(rig.screen.At(1, 4).attr, 0x6F);  // code 1 shown as "A" in the control attribute
  EXPECT_EQ(rig.screen.At(2, 4).attr, 0x3F);
  for (int col = 3; col <= 9; ++col) EXPECT_EQ(rig.screen.At(col, 4).attr, 0x3F) << col;  // blanks behind the text
  EXPECT_EQ(rig.screen.At(10, 4).attr, 0x07);  // the field ends after maxLength + 1 cells
  // The "A" is display only; the text keeps the byte 1.
  EXPECT_EQ(text, "ab\x01z");
}

TEST(EditString, ShowsTheCursorWhileEditingAndRestoresWindowCursorAndBreakCheck) {
  LineEditRig rig;
  rig.screen.SetWindow(20, 5, 40, 8);
  rig.screen.CursorTo(3, 2);
  // Hidden beforehand, so the test can tell both that the editor shows the cursor and that it
  // hides it again.
  rig.screen.cursorVisible = false;
  rig.terminal.Type("x");
  rig.terminal.Key(key::kCtrlC);  // abandons the edit; with the break check on it would end the program
  std::string text = "abc";
  EXPECT_TRUE(kit::EditString(rig.console, "", {24, 1, 68, {0x1D, 0x3F, 0x6F}}, kComment, text));
  EXPECT_TRUE(rig.terminal.cursorVisible);
  // Row 24, column 2: the prompt is empty, so the field starts in column 1 and the single typed
  // character moves the cursor by one.
  EXPECT_EQ(rig.terminal.cursorOffset, 23 * 80 + 1);  // behind the "x" that replaced the text
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(rig.screen.window().col1, 20);
  EXPECT_EQ(rig.screen.window().row1, 5);
  EXPECT_EQ(rig.screen.window().col2, 40);
  EXPECT_EQ(rig.screen.window().row2, 8);
  EXPECT_EQ(rig.screen.WhereX(), 3);
  EXPECT_EQ(rig.screen.WhereY(), 2);
  EXPECT_FALSE(rig.screen.cursorVisible);
  // Nothing above sets the flag, so this also relies on a new console starting with the break
  // check on.
  EXPECT_TRUE(rig.console.breakCheck);
}

}  // namespace
