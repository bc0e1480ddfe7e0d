#pragma once

#include "commands/analyzer.h"
#include "commands/closing_key.h"

namespace app {

// Carries out the command bound to code, then redraws with code (or the key
// the command read for itself) as the status line's last code. Returns the
// key that closed the command.
commands::ClosingKey DispatchCommand(commands::Analyzer& a, uint8_t code);

// A left click: in the bit field it moves the decode window, on the key bar
// it acts as the function key, elsewhere it does nothing.
commands::ClosingKey MouseDispatch(commands::Analyzer& a);

}  // namespace app
