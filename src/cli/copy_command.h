#pragma once
// magstripe copy: one swipe of the original, read raw on every track, then
// the blank card written cell for cell with what was read; with --verify a
// third swipe compares the copy with the original.

#include "cli/subcommands.h"

namespace cli {

SubcommandRun DeclareCopy(CLI::App& app);

}  // namespace cli
