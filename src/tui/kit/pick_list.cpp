/*
 * Shows a list on the text screen, runs it until the user picks or leaves, and then puts the
 * screen back. PickList refuses unusable input first, then ListRun works out the layout,
 * ScreenLoan saves the cells that layout covers, and Run repeats drawing, waiting and handling one
 * mouse press or key. The order matters: the layout can be smaller than the box asked for, and the
 * loan must be taken before anything is drawn. Items count from 1, with 0 for no item, while list
 * rows count from 0.
 */
#include "tui/kit/pick_list.h"

#include <algorithm>
#include <vector>

#include "tui/kit/cp437.h"
#include "tui/kit/keys.h"

namespace kit {
namespace {

// Bit masks for MouseReading::buttons; 1 + 2 + 4 = 7 takes in the middle button too.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kAnyButton = 7;


// Everything of the screen that a list borrows and gives back.
class ScreenLoan {
 public:
  // Saves the cells row by row, the order in which the destructor writes them back. The visibility
  // of cursor and mouse is read before both are switched off.
  ScreenLoan(Console& console, Rect area) : console_(console), area_(area) {
    TextScreen& s = console.screen();
    for (int row = area.row1; row <= area.row2; ++row)
      for (int col = area.col1; col <= area.col2; ++col) cells_.push_back(s.At(col, row));
    window_ = s.window();
    cursorX_ = s.WhereX();
    cursorY_ = s.WhereY();
    textAttr_ = s.textAttr;
    cursorVisible_ = s.cursorVisible;
    mouseVisible_ = console.mouseVisible();
    breakCheck_ = console.breakCheck;
    s.cursorVisible = false;
    console.MouseHide();
    // A Ctrl-C in a list is a key like any other, not the end of the program.
    console.breakCheck = false;
  }

  ~ScreenLoan() {
    TextScreen& s = console_.screen();
    auto cell = cells_.begin();
    for (int row = area_.row1; row <= area_.row2; ++row)
      for (int col = area_.col1; col <= area_.col2; ++col) s.At(col, row) = *cell++;
    // SetWindow puts the cursor in the window's corner, so CursorTo must follow it. The saved
    // cursor position is relative to this same window.
    s.SetWindow(window_.col1, window_.row1, window_.col2, window_.row2);
    s.CursorTo(cursorX_, cursorY_);
    s.textAttr = textAttr_;
    s.cursorVisible = cursorVisible_;
    if (mouseVisible_) console_.MouseShow();
    console_.breakCheck = breakCheck_;
  }

  ScreenLoan(const ScreenLoan&) = delete;
  ScreenLoan& operator=(const ScreenLoan&) = delete;

 private:
  Console& console_;
  Rect area_;
  std::vector<Cell> cells_;
  Rect window_;
  int cursorX_, cursorY_;
  uint8_t textAttr_;
  bool cursorVisible_, mouseVisible_, breakCheck_;
};

// The layout is fixed by the constructor; after that only topRow_, highlight_ and typed_ change.
// The item text function, the colours and the state are held by reference and must outlive the
// run.
class ListRun {
 public:
  ListRun(Console& console, PickListState& state, const ItemText& itemText, int itemCount, Rect outer, bool framed,
          const PickColours& colours, int columns, int maxRows)
      : console_(console),
        state_(state),
        itemText_(itemText),
        count_(itemCount),
        outer_(outer),
        framed_(framed),
        colours_(colours),
        columns_(columns) {
    const int inset = framed ? 1 : 0;
    inner_ = {outer.col1 + inset, outer.row1 + inset, outer.col2 - inset, outer.row2 - inset};
    // Columns left over stay blank at the right: 38 inner columns for 3 name columns give cells of
    // 12 and 2 to spare. PickList demands at least one screen column per cell, so ItemAt never
    // divides by 0.
    cellWidth_ = (inner_.col2 - inner_.col1 + 1) / columns_;
    // Rounds up, so a partly filled last row counts: 10 items in 3 columns take (10 + 2) / 3 = 4
    // rows.
    totalRows_ = (count_ + columns_ - 1) / columns_;
    visibleRows_ = std::min(totalRows_, maxRows);
    allVisible_ = totalRows_ <= maxRows;
    // Pulls the bottom edge up to the last row in use. A framed box on rows 5 to 20 with 4 items
    // in one column keeps its items on rows 6 to 9 and its frame ends on row 10.
    inner_.row2 = inner_.row1 + visibleRows_ - 1;
    outer_.row2 = inner_.row2 + inset;
  }

  const Rect& area() const { return outer_; }

  // Runs the list; returns the item highlighted at its end.
  int Run(int highlight, std::string_view header) {
    highlight_ = highlight;
    ScrollToHighlight();
    if (framed_)
      console_.screen().DrawFrame(outer_.col1, outer_.row1, outer_.col2, outer_.row2, colours_.frame,
                                  colours_.header, header);
    for (;;) {
      DrawItems();
      while (!console_.KeyWaiting() && !console_.MouseButtonDown(kAnyButton)) console_.Idle();
      if (console_.MouseButtonDown(kAnyButton)) {
        // The buttons are read before the wait, since the reading that ends it has none pressed.
        // The item is the one under the pointer at release.
        const bool right = console_.MouseButtonDown(kRightButton);
        const bool left = console_.MouseButtonDown(kLeftButton);
        MouseReading at = WaitForRelease();
        typed_.clear();
        if (right) return Finish(kPickLeft);
        int item = left ? ItemAt(at.col, at.row) : 0;
        // A first click only moves the highlight; a click on the item already highlighted selects
        // it.
        if (item != 0 && item == highlight_) return Finish(kPickSelected);
        if (item != 0) highlight_ = item;
        // No scrolling is needed here, because a clicked item is already on the screen.
        continue;
      }
      uint8_t code = console_.ReadKeyCode();
      // An extended key arrives as two codes, so the scan code must be fetched at once or it would
      // be taken for a character.
      if (code == key::kExtended) {
        typed_.clear();
        MoveBy(console_.ReadKeyCode());
      } else if (code == key::kEnter) {
        return Finish(kPickSelected);
      } else if (code == key::kEsc) {
        return Finish(kPickLeft);
      } else if ((code >= 32 && code <= 127) || Cp437IsLetterAboveAscii(code)) {
        // Letters such as "Ä" search too: file names carry them.
        if (state_.pickSearchMode == 1) Search(code);
      } else {
        typed_.clear();
      }
      ScrollToHighlight();
    }
  }

 private:
  int Finish(PickExit exitCommand) {
    state_.pickExitCommand = exitCommand;
    return highlight_;
  }

  // Without this wait a button still held would count as a second click on the next pass and
  // select the item it had just highlighted.
  MouseReading WaitForRelease() {
    MouseReading reading = console_.MouseState();
    while (reading.buttons != 0) reading = console_.MouseState();
    return reading;
  }

  // The item shown at an absolute screen position, or 0.
  int ItemAt(int col, int row) const {
    // The left edge needs its own test: one column left of the list gives -1 / 12 = 0, which would
    // pass for the first column.
    if (row < inner_.row1 || row > inner_.row2 || col < inner_.col1) return 0;
    int column = (col - inner_.col1) / cellWidth_;
    if (column >= columns_) return 0;
    // With 3 columns and topRow_ 2, the second visible row and second column give (2 + 1) * 3 + 1
    // + 1 = 11.
    int item = (topRow_ + row - inner_.row1) * columns_ + column + 1;
    return item <= count_ ? item : 0;
  }

  int LastRowOf(int item) const { return (item - 1) / columns_; }

  void MoveBy(uint8_t scan) {
    const int page = visibleRows_ * columns_;
    switch (scan) {
      case key::kUp:
        // Going past either end wraps only while the whole list is visible; a scrolling list stops
        // there.
        if (highlight_ - columns_ >= 1) highlight_ -= columns_;
        else if (allVisible_) highlight_ = count_;
        break;
      case key::kDown:
        if (highlight_ + columns_ <= count_) highlight_ += columns_;
        else if (LastRowOf(highlight_) < totalRows_ - 1) highlight_ = count_;
        else if (allVisible_) highlight_ = 1;
        break;
      case key::kLeft:
        if (columns_ == 1) break;
        if (highlight_ > 1) --highlight_;
        else if (allVisible_) highlight_ = count_;
        break;
      case key::kRight:
        if (columns_ == 1) break;
        if (highlight_ < count_) ++highlight_;
        else if (allVisible_) highlight_ = 1;
        break;
      case key::kPgUp: highlight_ = std::max(1, highlight_ - page); break;
      case key::kPgDn: highlight_ = std::min(count_, highlight_ + page); break;
      case key::kHome: highlight_ = 1; break;
      case key::kEnd: highlight_ = count_; break;
      default: break;  // F1 and the rest do nothing
    }
  }

  // Type-ahead: the collected characters plus this one, from the highlighted
  // item on, wrapping. A miss drops the collection.
  void Search(uint8_t code) {
    // A full collection starts over with the new character.
    if (typed_.size() >= kPickSearchLength) typed_.clear();
    std::string wanted = typed_ + static_cast<char>(Cp437UpperCase(code));
    for (int i = 0; i < count_; ++i) {
      // Starts at the highlighted item itself, so a longer prefix can stay on it. With 10 items
      // and 9 highlighted the order is 9, 10, 1 and so on.
      int item = (highlight_ - 1 + i) % count_ + 1;
      if (ItemBeginsWith(itemText_(item), wanted)) {
        highlight_ = item;
        typed_ = wanted;
        return;
      }
    }
    typed_.clear();
  }

  void ScrollToHighlight() {
    int row = LastRowOf(highlight_);
    if (row < topRow_) topRow_ = row;
    // Scrolls just far enough to make the highlight the bottom row: with 5 visible rows, row 7
    // gives a topRow_ of 3.
    if (row >= topRow_ + visibleRows_) topRow_ = row - visibleRows_ + 1;
  }

  void DrawItems() {
    TextScreen& s = console_.screen();
    for (int r = 0; r < visibleRows_; ++r) {
      const int row = inner_.row1 + r;
      // Blanks the whole row first, which also clears spare columns and the empty cells after the
      // last item once the list has scrolled.
      for (int col = inner_.col1; col <= inner_.col2; ++col) s.At(col, row) = {' ', colours_.item};
      for (int c = 0; c < columns_; ++c) {
        int item = (topRow_ + r) * columns_ + c + 1;
        if (item > count_) break;
        std::string text = itemText_(item);
        // Cuts or pads the text to the cell, so the loop below can index each position and the
        // highlight fills the full width.
        text.resize(cellWidth_, ' ');
        uint8_t attr = item == highlight_ ? colours_.highlight : colours_.item;
        for (int k = 0; k < cellWidth_; ++k)
          s.At(inner_.col1 + c * cellWidth_ + k, row) = {static_cast<uint8_t>(text[k]), attr};
      }
    }
  }

  Console& console_;
  PickListState& state_;
  const ItemText& itemText_;
  int count_;
  Rect outer_;
  Rect inner_;
  bool framed_;
  const PickColours& colours_;
  int columns_;
  int cellWidth_ = 1;
  int totalRows_ = 0;
  int visibleRows_ = 0;
  bool allVisible_ = true;
  int topRow_ = 0;
  int highlight_ = 1;
  std::string typed_;
};

}  // namespace

// A blank typed first matches nothing, as the text is compared from its first non-blank; a blank
// inside a name does match.
bool ItemBeginsWith(std::string_view itemText, std::string_view typed) {
  size_t start = itemText.find_first_not_of(' ');
  if (start == std::string_view::npos) return typed.empty();
  itemText.remove_prefix(start);
  if (itemText.size() < typed.size()) return false;
  for (size_t i = 0; i < typed.size(); ++i)
    if (Cp437UpperCase(static_cast<uint8_t>(itemText[i])) != Cp437UpperCase(static_cast<uint8_t>(typed[i])))
      return false;
  return true;
}

bool PickList(Console& console, PickListState& state, const ItemText& itemText, int itemCount, const PickBox& box,
              const PickColours& colours, std::string_view header, int& choice, int columns) {
  const auto [col1, row1, col2, row2, framed] = box;
  if (itemCount <= 0 || columns < 1) return false;
  if (col1 < 1 || row1 < 1 || col2 > kScreenCols || row2 > kScreenRows) return false;
  const int inset = framed ? 1 : 0;
  const int innerWidth = col2 - col1 + 1 - 2 * inset;
  const int innerRows = row2 - row1 + 1 - 2 * inset;
  // Also catches an inverted rectangle, whose width or height comes out below 1.
  if (innerWidth < columns || innerRows < 1) return false;

  ListRun list(console, state, itemText, itemCount, {col1, row1, col2, row2}, framed, colours, columns, innerRows);
  // Built after the list, so it saves the shortened area, and destroyed before it. The screen is
  // given back during unwinding as well if Run throws.
  ScreenLoan loan(console, list.area());
  int start = choice >= 1 && choice <= itemCount ? choice : 1;
  choice = list.Run(start, header);
  return true;
}

}  // namespace kit
