#pragma once
// A message on the prompt line, optionally waiting for a key.

#include <string_view>

#include "commands/analyzer.h"

namespace commands {

// Shows text (CP437) on the prompt line; with waitKey then reads a key into
// lastKey, so that "q" answering the wait ends the program.
void ShowPrompt(Analyzer& a, std::string_view text, bool waitKey);

}  // namespace commands
