/*
 * Folds curses mouse events into a running reading: the caller passes the previous reading in and
 * gets the next one back, so no state is kept here. One button table serves both the decoding and
 * the mask of requested events.
 */
#include "platform/mouse_map.h"

#include <algorithm>
#include <array>

#include "tui/kit/text_screen.h"
#include "platform/curses_api.h"

namespace platform {
namespace {

struct ButtonEvents {
  mmask_t pressed;
  mmask_t released;
  int bit;
};
constexpr std::array<ButtonEvents, 3> kButtons = {{
    {BUTTON1_PRESSED, BUTTON1_RELEASED, 1},  // left
    {BUTTON3_PRESSED, BUTTON3_RELEASED, 2},  // right
    {BUTTON2_PRESSED, BUTTON2_RELEASED, 4},  // middle
}};

}  // namespace

kit::MouseReading ApplyMouseEvent(const kit::MouseReading& previous, int x, int y, uint64_t cursesButtonState) {
  bool onScreen = x >= 0 && y >= 0 && x < kit::kScreenCols && y < kit::kScreenRows;
  kit::MouseReading next = previous;
  // Cell 0 becomes column 1, and anything past the right edge becomes the last column.
  next.col = std::clamp(x + 1, 1, kit::kScreenCols);
  next.row = std::clamp(y + 1, 1, kit::kScreenRows);
  for (const ButtonEvents& button : kButtons) {
    if ((cursesButtonState & button.pressed) && onScreen) next.buttons |= button.bit;
    // Releases count off screen too; otherwise a button let go out there would stay held.
    if (cursesButtonState & button.released) next.buttons &= ~button.bit;
  }
  return next;
}

uint64_t ReportedMouseEvents() {
  mmask_t events = REPORT_MOUSE_POSITION;
  for (const ButtonEvents& button : kButtons) events |= button.pressed | button.released;
  return events;
}

}  // namespace platform
