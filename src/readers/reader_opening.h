#pragma once
// Opening the reader chosen on the command line, for the analyzer and for
// the subcommands that read and write cards.

#include <memory>
#include <string>

#include "readers/reader_table.h"
#include "port/parallel_port.h"
#include "port/port_clock.h"
#include "slot/card_handover.h"

namespace readers {

// The port the hardware commands poll, the clock they keep time by (the
// port's own), and the hand-over of cards to and from a reader behind it.
struct Reader {
  std::unique_ptr<port::ParallelPort> port;
  port::PortClock* clock = nullptr;
  slot::CardHandover* handover = &slot::NoHandover();
};

// The reader as the command line chooses: real parallel ports where the
// kernel has them (auto), else the simulated card slot, fed from a recording,
// a live input or a reader-writer when one is named. No port, and why not in
// `failure` (German, UTF-8), when the reader cannot be opened.
Reader OpenReader(const ReaderChoice& choice, std::string& failure);

}  // namespace readers
