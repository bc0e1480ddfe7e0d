#include "commands/bit_editor.h"

#include "kit/keys.h"
#include "screen/geometry.h"
#include "screen/palette.h"

namespace commands {
namespace {

// The window from the ruler row to the bit field's last: bit i lies at
// column i mod 80 + 1, row i div 80 + 2 of it.

}  // namespace

void EditBits(commands::Analyzer& a) {
  kit::TextScreen& s = a.screen;
  model::CardRecord& r = a.current();
  s.SetWindow(screen::kFirstCol, screen::kRulerRow, screen::kLastCol, screen::kBitFieldLastRow);
  int i = r.decodeStart;
  // A cell below the window (960 and on) or before cell 0 is no window
  // position: the cursor then stays in the window's top-left cell.
  s.CursorTo(i % 80 + 1, i / 80 + 2);
  a.console.CursorNormal();
  s.textAttr = screen::kTypedBit;
  do {
    a.dispatchKey = a.console.ReadKeyCode();
    const bool digit = a.dispatchKey == '0' || a.dispatchKey == '1';
    if (digit && i >= 0 && i < model::kCellCount) {
      const int bit = a.dispatchKey - '0';
      s.WriteNumber(bit);
      r.bits[i++] = static_cast<uint8_t>(bit);
    }
  } while (a.dispatchKey != kit::key::kEsc && a.dispatchKey != kit::key::kEnter);
  a.lastKey = ' ';
  a.console.CursorHidden();
}

}  // namespace commands
