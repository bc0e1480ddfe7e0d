#pragma once
// magstripe merge: several reads of one card merged by vote into one track
// each, reported as decode reports a track with how many reads agreed, and
// saved as a record file when asked.

#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/streams.h"
#include "cli/subcommands.h"

namespace cli {

struct MergeOptions {
  // Anything decode reads. A recording's swipes are reads of one track, and
  // so are the tracks of a lone input; of several inputs with several tracks
  // (a reader-writer's three), track N is merged with track N.
  std::vector<std::string> files;
  std::string output;  // the merged record file (one track only); empty: none
  bool force = false;
  bool json = false;
  bool showPan = false;
};

// 0 when every merged track is ok, 1 when one stays in doubt, 2 a usage or file error.
ExitStatus RunMerge(const MergeOptions& options, Streams io);

SubcommandRun DeclareMerge(CLI::App& app);

}  // namespace cli
