#pragma once

#include "commands/analyzer.h"

namespace app {

// Carries out the command for a.dispatchKey, then redraws.
void DispatchCommand(commands::Analyzer& a);

// A left click: in the bit field it moves the decode window, on the key bar
// it acts as the function key, elsewhere it does nothing.
void MouseDispatch(commands::Analyzer& a);

}  // namespace app
