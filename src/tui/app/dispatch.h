#pragma once

#include <cstdint>

#include "tui/commands/closing_key.h"
#include "tui/commands/io.h"
#include "model/session.h"

namespace app {

// Carries out the command bound to code, then redraws with code (or the key
// the command read for itself) as the status line's last code. Returns the
// key that closed the command.
commands::ClosingKey DispatchCommand(model::Session& session, const commands::Io& io, uint8_t code);

// A left click: in the bit field it moves the decode window, on the key bar
// it acts as the function key, elsewhere it does nothing.
commands::ClosingKey MouseDispatch(model::Session& session, const commands::Io& io);

}  // namespace app
