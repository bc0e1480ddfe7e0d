#pragma once
// F1 and "h": the key summary until a key is pressed.

#include "commands/analyzer.h"

namespace commands {

// Shows the help, waits for a key (kept in lastKey) and clears the bit field
// and data window for the redraw that follows.
void ShowHelp(Analyzer& a);

}  // namespace commands
