#pragma once
// A message on the prompt line, optionally waiting for a key.

#include <string_view>

#include "tui/commands/closing_key.h"
#include "tui/commands/io.h"

namespace commands {

// Shows text (CP437) on the prompt line; with waitKey then reads a key and
// returns it as the answer, so that "q" answering the wait ends the program.
ClosingKey ShowPrompt(const Io& io, std::string_view text, bool waitKey);

}  // namespace commands
