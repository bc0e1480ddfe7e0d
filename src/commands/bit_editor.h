#pragma once
// Typing 0 and 1 straight into the bit field.

#include "commands/analyzer.h"

namespace commands {

// Stores each typed 0 or 1 in the current record from the decode window's
// first cell on and echoes it, until Esc or Enter; every key read goes to
// dispatchKey. A digit whose cell would lie outside the record is ignored.
void EditBits(commands::Analyzer& a);

}  // namespace commands
