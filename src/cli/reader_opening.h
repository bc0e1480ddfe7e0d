#pragma once
// Opening the reader chosen on the command line, for the analyzer and for
// the subcommands that read and write cards.

#include <memory>
#include <string>

#include "cli/reader_choice.h"
#include "port/parallel_port.h"

namespace cli {

// The port the hardware commands use: real parallel ports where the kernel
// has them (auto), else the simulated card slot, fed from a recording, a live
// input or a reader-writer when one is named. Null, and why not in `failure`
// (German, UTF-8), when the reader cannot be opened.
std::unique_ptr<port::ParallelPort> OpenReader(const ReaderChoice& choice, std::string& failure);

}  // namespace cli
