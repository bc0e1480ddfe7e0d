// The picture: the text screen sent cell by changed cell, or the size notice
// while the terminal is too small, and the cursor.

#include <algorithm>
#include <string>
#include <vector>

#include "tui/kit/cp437.h"
#include "platform/changed_cells.h"
#include "platform/coarse_clock.h"
#include "platform/curses_api.h"
#include "platform/curses_terminal.h"
#include "platform/glyph_map.h"
#include "platform/size_notice.h"

namespace platform {

void CursesTerminal::CheckSize() {
  bool wasTooSmall = tooSmall_;
  tooSmall_ = getmaxy(stdscr) < kit::kScreenRows || getmaxx(stdscr) < kit::kScreenCols;
  // Crossing the limit in either direction needs a full redraw, since the notice and the picture
  // cover each other; a resize that stays on one side changes nothing here.
  if (tooSmall_ != wasTooSmall) Repaint();
  if (tooSmall_) {
    keys_.clear();  // still waiting, they would act behind the notice
    mouseEvents_.clear();
  }
}

void CursesTerminal::Repaint() {
  repaintAll_ = true;
  // ncurses sends only what differs from its own idea of the terminal, so redrawing stdscr alone
  // could send nothing; clearok on curscr makes the next refresh clear the terminal and send it
  // all.
  clearok(curscr, TRUE);
}

void CursesTerminal::Present() {
  lastPresentMs_ = CoarseNowMs();
  if (screen_.TakeBells() > 0) Beep();
  if (tooSmall_) {
    // The notice is drawn once per repaint. shown_ keeps the old picture meanwhile, and going back
    // to a large enough size sets repaintAll_, so the stale entries are not relied on.
    if (repaintAll_) ShowSizeNotice();
  } else {
    if (repaintAll_) werase(stdscr);
    for (CellPlace place : ChangedCells(screen_, shown_, repaintAll_)) {
      const kit::Cell& cell = screen_.At(place.col, place.row);
      DrawCell(place.col, place.row, cell);
      shown_[ShownIndex(place)] = cell;
    }
  }
  repaintAll_ = false;
  // After the cells, because drawing them moves the window's cursor, and before wnoutrefresh,
  // which takes over its final position.
  PlaceCursor();
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::DrawCell(int col, int row, const kit::Cell& cell) {
  CellColours colours = ColoursForAttribute(cell.attr, depth_);
  short pair = PairFor(colours);
  if (pair < 0) {  // no colour pair left: shown as on a monochrome terminal
    colours = ColoursForAttribute(cell.attr, ColourDepth::kMonochrome);
    pair = 0;
  }
  attr_t attrs = (colours.bold ? A_BOLD : A_NORMAL) | (colours.reverse ? A_REVERSE : A_NORMAL);
  // The bottom-right cell reports an error (the cursor cannot move on) but is drawn.
  if (utf8_) {
    // setcchar expects a string ended by a null, hence the second element.
    wchar_t glyph[2] = {static_cast<wchar_t>(kit::Cp437ToUnicode(cell.ch)), L'\0'};
    cchar_t wide;
    setcchar(&wide, glyph, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row - 1, col - 1, &wide);
  } else {
    NarrowGlyph glyph = NarrowGlyphFor(cell.ch);
    chtype ch = glyph.lineDrawing ? NCURSES_ACS(glyph.ch) : static_cast<unsigned char>(glyph.ch);
    mvwaddch(stdscr, row - 1, col - 1, ch | attrs | COLOR_PAIR(pair));
  }
}

short CursesTerminal::PairFor(const CellColours& colours) {
  if (depth_ == ColourDepth::kMonochrome) return 0;
  // A reference, so the outcome stays in the table, -1 included: a combination that got no pair is
  // not tried again. Foreground 14 on background 4 uses slot 14 * 8 + 4 = 116.
  short& pair = pairs_[colours.foreground * 8 + colours.background];
  if (pair == 0) {
    if (nextPair_ < COLOR_PAIRS && init_pair(nextPair_, colours.foreground, colours.background) == OK)
      pair = nextPair_++;
    else
      pair = -1;
  }
  return pair;
}

void CursesTerminal::ShowSizeNotice() {
  werase(stdscr);
  int rows = getmaxy(stdscr);
  int cols = getmaxx(stdscr);
  std::vector<std::wstring> lines = SizeNoticeLines(cols, rows, utf8_);
  // Three lines on 10 rows start at row (10 - 3) / 2 = 3; more lines than rows start at 0 and the
  // loop cuts off the rest.
  int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows; ++i) {
    int left = std::max(0, (cols - static_cast<int>(lines[i].size())) / 2);
    mvwaddwstr(stdscr, top + static_cast<int>(i), left, lines[i].c_str());
  }
}

void CursesTerminal::PlaceCursor() {
  bool show = screen_.cursorVisible && !tooSmall_;
  if (show) wmove(stdscr, screen_.cursorRow() - 1, screen_.cursorCol() - 1);
  int shape = show ? 1 : 0;
  // The shape is remembered only when curs_set succeeds, so an unchanged one costs no call and a
  // refused one is tried again with the next Present.
  if (shape != cursorShape_ && curs_set(shape) != ERR) cursorShape_ = shape;
  leaveok(stdscr, show ? FALSE : TRUE);
}

}  // namespace platform
