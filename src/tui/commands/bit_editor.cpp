#include "tui/commands/bit_editor.h"

#include "tui/kit/keys.h"
#include "tui/screen/geometry.h"
#include "tui/screen/main_screen.h"
#include "tui/screen/palette.h"

namespace commands {

ClosingKey EditBits(const Io& io, model::CardRecord& record) {
  kit::TextScreen& s = io.screen;
  // The window from the ruler row to the bit field's last, so that a cell's
  // place in the bit field is one row below its row in the window.
  s.SetWindow(screen::kFirstCol, screen::kRulerRow, screen::kLastCol, screen::kBitFieldLastRow);
  int i = record.decodeStart;
  // A cell below the window (960 and on) or before cell 0 is no window
  // position: the cursor then stays in the window's top-left cell.
  const screen::Place place = screen::BitCellPlace(i);
  s.CursorTo(place.col - screen::kFirstCol + 1, place.row - screen::kRulerRow + 1);
  io.console.CursorNormal();
  s.textAttr = screen::kTypedBit;
  uint8_t code = 0;
  do {
    code = io.console.ReadKeyCode();
    const bool digit = code == '0' || code == '1';
    if (digit && i >= 0 && i < model::kCellCount) {
      const uint8_t bit = static_cast<uint8_t>(code - '0');
      screen::EchoBit(s, bit);
      record.bits[i++] = bit;
    }
  } while (code != kit::key::kEsc && code != kit::key::kEnter);
  io.console.CursorHidden();
  return {.shownCode = code};
}

}  // namespace commands
