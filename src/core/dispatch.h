#pragma once

#include "core/analyzer.h"

namespace core {

// Carries out the command for a.dispatchKey, then redraws.
void DispatchCommand(Analyzer& a);

// A left click: in the bit field it moves the decode window, on the key bar
// it acts as the function key, elsewhere it does nothing.
void MouseDispatch(Analyzer& a);

}  // namespace core
