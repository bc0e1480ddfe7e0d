#pragma once
// One swipe from the reader chosen on the command line, as tracks of cells:
// a reader-writer gives every track it read (raw, with the leading zeros it
// writes in front, as a card it wrote holds them), a recording, a live input
// and the simulated slot's own card give the one track their head hears.

#include <optional>
#include <string>
#include <vector>

#include "devices/msr_device.h"
#include "readers/reader_choice.h"
#include "storage/bit_text.h"

namespace readers {

struct SwipedTrack {
  int track = 0;  // 1..3; 0 for the one track of a single head
  storage::TrackCells cells;
};

struct CardSwipe {
  std::vector<SwipedTrack> tracks;
  std::optional<std::string> note;   // the device reported a read error, yet sent data (German)
  std::optional<std::string> error;  // nothing read, and why (German, UTF-8)
};

// Waits at most timeoutSeconds for the swipe; Esc or Ctrl-C give it up. For a
// reader-writer, track 0 asks for every track, else only that one, read at
// the densities given (else at those the device has).
CardSwipe SwipeCard(const ReaderChoice& reader, int track, double timeoutSeconds,
                    const std::optional<devices::MsrDensities>& densities = std::nullopt);

}  // namespace readers
