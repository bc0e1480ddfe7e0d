#include "tui/app/dispatch.h"

#include "tui/app/bindings.h"
#include "tui/app/refresh.h"
#include "decode/sentinels.h"
#include "tui/screen/main_screen.h"

namespace app {
namespace {

void ClearFor(kit::TextScreen& screen, Clear what) {
  if (what == Clear::kBitField || what == Clear::kBoth) screen::ClearBitField(screen);
  if (what == Clear::kDataWindow || what == Clear::kBoth) screen::ClearDataWindow(screen);
}

}  // namespace

commands::ClosingKey DispatchCommand(model::Session& session, const commands::Io& io, uint8_t code) {
  const Binding& binding = BindingFor(code);
  session.lastCode = code;
  ClearFor(io.screen, binding.before);
  const commands::ClosingKey closing = binding.command(session, io, binding.code);
  if (closing.shownCode) session.lastCode = *closing.shownCode;
  ClearFor(io.screen, binding.after);
  RefreshAll(session, io.screen);
  return closing;
}

commands::ClosingKey MouseDispatch(model::Session& session, const commands::Io& io) {
  kit::MouseReading reading = io.console.MouseState();
  while (reading.buttons == 1) reading = io.console.MouseState();
  const int row = reading.row;
  const int col = reading.col;
  if (row >= screen::kBitFieldFirstRow && row <= screen::kBitFieldLastRow) {
    decode::MoveWindowToCell(session.current(), screen::BitCellAt({col, row}));
    RefreshAll(session, io.screen);
  } else if (row == screen::kKeyBarRow) {
    return DispatchCommand(session, io, KeyBarCodeAt(col));
  }
  return {};
}

}  // namespace app
