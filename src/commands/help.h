#pragma once
// F1 and "h": the key summary until a key is pressed.

#include "commands/analyzer.h"
#include "commands/closing_key.h"

namespace commands {

// Shows the help, waits for a key (returned as the answer) and clears the bit
// field and data window for the redraw that follows.
ClosingKey ShowHelp(Analyzer& a);

}  // namespace commands
