#pragma once
// magstripe erase: clears tracks of the next card through a reader-writer.

#include "cli/subcommands.h"

namespace cli {

SubcommandRun DeclareErase(CLI::App& app);

}  // namespace cli
