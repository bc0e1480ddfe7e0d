#include "app/dispatch.h"

#include "app/bindings.h"
#include "app/refresh.h"
#include "decode/sentinels.h"
#include "screen/main_screen.h"

namespace app {
namespace {

void ClearFor(commands::Analyzer& a, Clear what) {
  switch (what) {
    case Clear::kNothing: break;
    case Clear::kBitField: ClearBitField(a); break;
    case Clear::kDataWindow: ClearDataWindow(a); break;
    case Clear::kBoth: ClearBoth(a); break;
  }
}

}  // namespace

void DispatchCommand(commands::Analyzer& a) {
  const Binding& binding = BindingFor(a.dispatchKey);
  ClearFor(a, binding.before);
  binding.command(a, binding.code);
  ClearFor(a, binding.after);
  RefreshAll(a);
}

void MouseDispatch(commands::Analyzer& a) {
  kit::MouseReading reading = a.console.MouseState();
  while (reading.buttons == 1) reading = a.console.MouseState();
  const int row = reading.row;
  const int col = reading.col;
  if (row >= screen::kBitFieldFirstRow && row < screen::kBitFieldFirstRow + screen::kBitFieldRows) {
    decode::MoveWindowToCell(a.current(), (row - screen::kBitFieldFirstRow) * 80 + (col - 1));
    RefreshAll(a);
  } else if (row == screen::kKeyBarRow) {
    a.dispatchKey = KeyBarCodeAt(col);
    DispatchCommand(a);
  }
}

}  // namespace app
