/*
 * Runs the pick list with scripted keys and mouse clicks and checks the chosen item, the exit
 * command and what was on the screen meanwhile. Items are supplied through a callback that maps a
 * number from 1 to its text, and the choice is passed by reference, holding the start item on
 * entry and the highlighted one on return. The list puts the old screen back before it returns, so
 * its drawing can be examined just in the copies that the terminal takes along the way.
 */
#include "tui/kit/pick_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/kit/keys.h"
#include "support/headless_terminal.h"

namespace {

namespace key = kit::key;
using testing_support::HeadlessTerminal;

// Header and frame differ here, so the title can be told from the border by attribute alone.
constexpr kit::PickColours kColours = {.item = 0x1F, .frame = 0x1D, .header = 0x1E, .highlight = 0x3E};

// Keeps a copy of the screen each time the list takes a key.
class SnapshotTerminal : public HeadlessTerminal {
 public:
  explicit SnapshotTerminal(const kit::TextScreen& screen) : screen_(screen) {}
  int TakeKey() override {
    // Taken before the key is handed out: the first copy shows the list as opened, the last one
    // shows it as it stood when the final key was read.
    snapshots.push_back(screen_);
    return HeadlessTerminal::TakeKey();
  }
  std::vector<kit::TextScreen> snapshots;

 private:
  const kit::TextScreen& screen_;
};

// The order of the members matters: terminal and console are constructed from the screen, and the
// console from the terminal as well.
struct ListRig {
  kit::TextScreen screen;
  SnapshotTerminal terminal{screen};
  kit::Console console{screen, terminal};
  kit::PickListState state;

  void Keys(const std::vector<int>& codes) {
    for (int code : codes) terminal.Key(code);
  }
};

// Three names begin with B, one of them behind a blank, so a search needs up to three letters to
// tell them apart.
std::vector<std::string> Fruits() { return {"Alpha", "Beta", " Bravo", "Charlie", "Bert"}; }

// Packs a scan code into the same int range that Keys takes, so plain and extended keys can share
// one vector.
constexpr int E(uint8_t scan) { return key::Extended(scan); }
constexpr int kDown = E(key::kDown), kUp = E(key::kUp), kHome = E(key::kHome), kEnd = E(key::kEnd),
              kPgUp = E(key::kPgUp), kPgDn = E(key::kPgDn), kF1 = E(key::kF1);
constexpr int kEnter = key::kEnter, kEsc = key::kEsc;

// Meant for ASCII text: a char widens to int as it is, and a byte above 127 would turn negative
// where char is signed.
std::vector<int> Typed(std::string_view text, std::vector<int> then) {
  std::vector<int> codes(text.begin(), text.end());
  codes.insert(codes.end(), then.begin(), then.end());
  return codes;
}

struct KeyCase {
  const char* name;
  std::vector<std::string> items;
  int innerRows;  // rows the rectangle offers inside its frame
  // Counts from 1. A start outside the list, such as 0 or 9 for five items, falls back to item 1.
  int start;
  std::vector<int> keys;
  int choice;
  kit::PickExit exitCommand;
};

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) items.push_back("Item " + std::to_string(i));
  return items;
}

// Up and Down wrap around just when the whole list fits; ten items in three rows stop at the ends.
// Typed letters narrow the search: "b" finds item 2, "be" stays there and "ber" moves to 5. A miss
// drops the collected letters, so in "bcc" the second c starts alone and finds item 4. After 16
// collected characters the next one starts afresh too, which is why the 17th key, b, lands on
// "Bz".
const std::vector<KeyCase> kKeyCases = {
    {"down then enter", Fruits(), 10, 1, {kDown, kEnter}, 2, kit::kPickSelected},
    {"up on the first wraps to the last", Fruits(), 10, 1, {kUp, kEnter}, 5, kit::kPickSelected},
    {"down on the last wraps to the first", Fruits(), 10, 5, {kDown, kEnter}, 1, kit::kPickSelected},
    {"home", Fruits(), 10, 4, {kHome, kEnter}, 1, kit::kPickSelected},
    {"end", Fruits(), 10, 2, {kEnd, kEnter}, 5, kit::kPickSelected},
    {"esc leaves on the highlighted item", Fruits(), 10, 3, {kDown, kEsc}, 4, kit::kPickLeft},
    {"choice 0 starts on item 1", Fruits(), 10, 0, {kEnter}, 1, kit::kPickSelected},
    {"choice above the count starts on item 1", Fruits(), 10, 9, {kEnter}, 1, kit::kPickSelected},
    {"f1 does nothing", Fruits(), 10, 2, {kF1, kEnter}, 2, kit::kPickSelected},
    {"ctrl-c is no break here", Fruits(), 10, 2, {key::kCtrlC, kEnter}, 2, kit::kPickSelected},
    {"no wrap up when scrolling", Numbered(10), 3, 1, {kUp, kEnter}, 1, kit::kPickSelected},
    {"no wrap down when scrolling", Numbered(10), 3, 10, {kDown, kEnter}, 10, kit::kPickSelected},
    {"page down by the visible rows", Numbered(10), 3, 1, {kPgDn, kEnter}, 4, kit::kPickSelected},
    {"page down stops at the last", Numbered(10), 3, 9, {kPgDn, kEnter}, 10, kit::kPickSelected},
    {"page up by the visible rows", Numbered(10), 3, 5, {kPgUp, kEnter}, 2, kit::kPickSelected},
    {"page up stops at the first", Numbered(10), 3, 2, {kPgUp, kEnter}, 1, kit::kPickSelected},
    {"end and home while scrolling", Numbered(10), 3, 4, {kEnd, kUp, kEnter}, 9, kit::kPickSelected},
    // Type-ahead: collected, upper-cased, leading blanks skipped, wrapping.
    {"one letter", Fruits(), 10, 1, Typed("b", {kEnter}), 2, kit::kPickSelected},
    {"leading blanks skipped", Fruits(), 10, 1, Typed("br", {kEnter}), 3, kit::kPickSelected},
    {"collection goes on", Fruits(), 10, 1, Typed("ber", {kEnter}), 5, kit::kPickSelected},
    {"any case", Fruits(), 10, 1, Typed("BeR", {kEnter}), 5, kit::kPickSelected},
    {"search wraps", Fruits(), 10, 4, Typed("a", {kEnter}), 1, kit::kPickSelected},
    {"a miss keeps the highlight", Fruits(), 10, 1, Typed("bc", {kEnter}), 2, kit::kPickSelected},
    {"after a miss the next character starts afresh", Fruits(), 10, 1, Typed("bcc", {kEnter}), 4,
     kit::kPickSelected},
    {"another key starts a new collection", Fruits(), 10, 1, Typed("b", Typed("", {kDown, 'e', kEnter})), 3,
     kit::kPickSelected},
    {"at most 16 characters are collected", {"x", std::string(16, 'A') + "B", "Bz"}, 10, 1,
     Typed(std::string(16, 'a') + "b", {kEnter}), 3, kit::kPickSelected},
    {"16 characters still match", {"x", std::string(16, 'A') + "B", "Bz"}, 10, 1,
     Typed(std::string(16, 'a'), {kEnter}), 2, kit::kPickSelected},
};

TEST(PickList, KeyTable) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    ListRig rig;
    rig.Keys(c.keys);
    int choice = c.start;
    // Item numbers start at 1, vector indexes at 0.
    kit::ItemText text = [&](int n) { return c.items[n - 1]; };
    // The bottom row is the top row plus the inner rows plus one for the lower frame: 3 inner rows
    // give a rectangle from row 5 to row 9.
    ASSERT_TRUE(kit::PickList(rig.console, rig.state, text, static_cast<int>(c.items.size()), {30, 5, 50,
                              5 + c.innerRows + 1, true}, kColours, "Liste", choice));
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(rig.state.pickExitCommand, c.exitCommand);
    EXPECT_TRUE(rig.terminal.ScriptEmpty());
  }
}

TEST(PickList, SearchModeZeroIgnoresTypedCharacters) {
  ListRig rig;
  rig.state.pickSearchMode = 0;
  rig.Keys(Typed("c", {kEnter}));
  int choice = 1;
  auto items = Fruits();
  kit::PickList(rig.console, rig.state, [&](int n) { return items[n - 1]; }, 5, {30, 5, 50, 15, true}, kColours, "",
                choice);
  // With the search on, "c" would have moved to item 4.
  EXPECT_EQ(choice, 1);
}

TEST(PickList, MouseClicksAndTheRightButton) {
  auto items = Fruits();
  kit::ItemText text = [&](int n) { return items[n - 1]; };
  // Items stand on rows 6..10, columns 31..49.
  {
    ListRig rig;
    rig.terminal.Click(40, 8);  // item 3: highlighted, not chosen
    rig.terminal.Click(35, 8);  // now on the highlighted item: chosen
    int choice = 1;
    kit::PickList(rig.console, rig.state, text, 5, {30, 5, 50, 15, true}, kColours, "", choice);
    // The second click may be in another column of the row; what counts is that its item is
    // already highlighted.
    EXPECT_EQ(choice, 3);
    EXPECT_EQ(rig.state.pickExitCommand, kit::kPickSelected);
  }
  {
    ListRig rig;
    rig.terminal.Click(10, 20);    // outside the list: nothing
    // Row 9 is the highlighted item 4, where a left click would choose, so this shows that the
    // button matters and not just the place.
    rig.terminal.Click(40, 9, 4);  // the middle button: nothing
    // Leaves the list although it points at item 2, and the highlight does not follow the pointer:
    // the choice stays 4.
    rig.terminal.Click(40, 7, 2);
    int choice = 4;
    kit::PickList(rig.console, rig.state, text, 5, {30, 5, 50, 15, true}, kColours, "", choice);
    EXPECT_EQ(choice, 4);
    EXPECT_EQ(rig.state.pickExitCommand, kit::kPickLeft);
  }
}

TEST(PickList, DrawsFramedItemsFittedToTheirCountAndRestoresTheScreen) {
  ListRig rig;
  kit::TextScreen& s = rig.screen;
  // Something to restore: a pattern everywhere, a window, a cursor, an attribute.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) s.At(col, row) = {static_cast<uint8_t>('a' + (row + col) % 26), 0x42};
  // Window, cursor, attribute and visibility are set to values that the list has to change or work
  // around, so that a forgotten restore shows up.
  s.SetWindow(2, 2, 79, 2);
  s.CursorTo(7, 1);
  s.textAttr = 0x1F;
  s.cursorVisible = true;
  rig.console.MouseShow();
  // Copied after the last preparation, so that the comparison at the end starts from the state the
  // list really found.
  const kit::TextScreen before = s;

  rig.Keys({kDown, kEnter});
  int choice = 1;
  const std::vector<std::string> items = {"LPT 1    $378", "LPT 2    $278", "Hercules $3BC", "Timing..."};
  ASSERT_TRUE(kit::PickList(rig.console, rig.state, [&](int n) { return items[n - 1]; }, 4, {33, 6, 47, 15, true},
                            kColours, "Parameter", choice));

  const kit::TextScreen& shown = rig.terminal.snapshots.front();
  EXPECT_EQ(shown.At(33, 6).ch, 0xC9);
  // The rectangle would allow a bottom row of 15, but four items fill rows 7 to 10 and the frame
  // closes right below; row 12 keeps its old content.
  EXPECT_EQ(shown.At(47, 11).ch, 0xBC);  // four items: the frame ends on row 11
  EXPECT_EQ(shown.At(33, 12).ch, before.At(33, 12).ch);
  EXPECT_EQ(shown.RowText(6).substr(35, 9), "Parameter");
  // The title of 9 characters is centred in the 13 inner cells, leaving two on each side, so it
  // starts in column 36.
  EXPECT_EQ(shown.At(36, 6).attr, 0x1E);
  EXPECT_EQ(shown.At(33, 6).attr, 0x1D);
  EXPECT_EQ(shown.RowText(7).substr(33, 13), "LPT 1    $378");
  EXPECT_EQ(shown.RowText(10).substr(33, 13), "Timing...    ");  // padded to the inner width
  // The highlight covers the full inner width, not just the text.
  for (int col = 34; col <= 46; ++col) {
    EXPECT_EQ(shown.At(col, 7).attr, 0x3E);
    EXPECT_EQ(shown.At(col, 8).attr, 0x1F);
  }
  EXPECT_FALSE(shown.cursorVisible);
  EXPECT_EQ(rig.terminal.snapshots.back().At(34, 8).attr, 0x3E);  // Down moved the highlight

  // Compares the whole screen, not just the list's rectangle, so stray output elsewhere would fail
  // too.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(s.At(col, row), before.At(col, row)) << col << "," << row;
  EXPECT_EQ(s.window().col1, 2);
  EXPECT_EQ(s.window().row2, 2);
  EXPECT_EQ(s.WhereX(), 7);
  EXPECT_EQ(s.textAttr, 0x1F);
  EXPECT_TRUE(s.cursorVisible);
  EXPECT_TRUE(rig.console.mouseVisible());
  EXPECT_TRUE(rig.console.breakCheck);
}

TEST(PickList, NothingToShowOrNoRoomReturnsFalseAndChangesNothing) {
  ListRig rig;
  // Set to a known value in advance, to see that a refused call leaves it alone.
  rig.state.pickExitCommand = kit::kPickSelected;
  auto items = Fruits();
  kit::ItemText text = [&](int n) { return items[n - 1]; };
  int choice = 3;
  EXPECT_FALSE(kit::PickList(rig.console, rig.state, text, 0, {30, 5, 50, 15, true}, kColours, "", choice));
  // Column 81 lies beyond the 80-column screen. The next call fails for height: rows 5 and 6 hold
  // the frame and no item.
  EXPECT_FALSE(kit::PickList(rig.console, rig.state, text, 5, {70, 5, 81, 15, true}, kColours, "", choice));
  EXPECT_FALSE(kit::PickList(rig.console, rig.state, text, 5, {30, 5, 50, 6, true}, kColours, "", choice));
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(rig.state.pickExitCommand, kit::kPickSelected);
}

TEST(PickList, ColumnsRunRowByRow) {
  ListRig rig;
  auto items = Numbered(7);
  // 3 columns of 5 cells, 2 rows of items: 1 2 3 / 4 5 6, scrolling to 7.
  rig.Keys({kDown, E(key::kRight), kEnter});
  // Down moves by a whole row of three, from item 1 to 4, and Right by one item, to 5.
  int choice = 1;
  kit::PickList(rig.console, rig.state, [&](int n) { return items[n - 1]; }, 7, {10, 5, 26, 8, true}, kColours, "",
                choice, 3);
  EXPECT_EQ(choice, 5);
  // Row 7 is the second item row. "Item 4" has six characters and is cut to the five cells of its
  // column, so its number is lost.
  EXPECT_EQ(rig.terminal.snapshots.front().RowText(7).substr(10, 15), "Item Item Item ");
}

}  // namespace
