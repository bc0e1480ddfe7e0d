#pragma once
// magstripe device: what the reader-writer says it is: model, firmware,
// coercivity, and the leading zeros it writes.

#include "cli/subcommands.h"

namespace cli {

SubcommandRun DeclareDevice(CLI::App& app);

}  // namespace cli
