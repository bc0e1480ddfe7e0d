#pragma once
// magstripe diff: two reads of a card compared by content, track by track:
// the characters, card fields and cells that differ, as text or JSON. Card
// numbers are masked unless showPan.

#include <string>

#include "cli/exit_status.h"
#include "cli/streams.h"
#include "cli/subcommands.h"

namespace cli {

struct DiffOptions {
  std::string a;  // anything decode reads; "-" is standard input (for one of the two)
  std::string b;
  bool json = false;
  bool showPan = false;
};

// 0 the same, 1 different, 2 a usage or file error.
ExitStatus RunDiff(const DiffOptions& options, Streams io);

SubcommandRun DeclareDiff(CLI::App& app);

}  // namespace cli
