#pragma once
// F1 and "h": the key summary until a key is pressed.

#include <span>
#include <string>

#include "tui/commands/closing_key.h"
#include "tui/commands/io.h"
#include "model/settings.h"

namespace commands {

// Shows the help with its key summary lines (UTF-8) and, on the credit line,
// what answers at the data port; waits for a key (returned as the answer) and
// clears the bit field and data window for the redraw that follows.
ClosingKey ShowHelp(const Io& io, model::ActivePorts ports, std::span<const std::string> lines);

}  // namespace commands
