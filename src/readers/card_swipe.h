#pragma once
// One swipe from the reader chosen on the command line, as tracks of cells:
// a reader-writer gives every track it read (raw, with the leading zeros it
// writes in front, as a card it wrote holds them); a keyboard or HID reader
// every track it decoded, as cells built from its characters; a recording, a
// live input and the simulated slot's own card the one track their head hears.

#include <optional>
#include <string>
#include <vector>

#include "flux/recovered_swipe.h"
#include "readers/reader_table.h"

namespace readers {

struct SwipedTrack {
  int track = 0;  // 1..3; 0 for the one track of a single head
  // Its cells as the clock recovery gives them: a recording's with their
  // times and confidence, a stripe's or a reader's untimed.
  flux::RecoveredSwipe swipe;
  bool rebuilt = false;                  // built from the reader's characters, not measured
  std::optional<std::string> readError;  // the reader could not read it (German); no cells then
};

struct CardSwipe {
  std::vector<SwipedTrack> tracks;
  std::optional<std::string> note;   // the device reported a read error, yet sent data (German)
  std::optional<std::string> error;  // nothing read, and why (German, UTF-8)
};

// Waits at most timeoutSeconds for the swipe; Esc or Ctrl-C give it up. Track
// 0 asks for every track the reader gives, else only that one; a
// reader-writer reads at the densities given (else at those the device has).
CardSwipe SwipeCard(const ReaderChoice& reader, int track, double timeoutSeconds,
                    const std::optional<devices::MsrDensities>& densities = std::nullopt);

// The swipes of the reader table's rows.
CardSwipe SwipeFromParallelPort(const ReaderChoice& reader, const SwipeRequest& request);
CardSwipe SwipeFromDemoCard(const ReaderChoice& reader, const SwipeRequest& request);
CardSwipe SwipeFromSource(const ReaderChoice& reader, const SwipeRequest& request);
CardSwipe SwipeFromReaderWriter(const ReaderChoice& reader, const SwipeRequest& request);
CardSwipe SwipeFromKeyboard(const ReaderChoice& reader, const SwipeRequest& request);
CardSwipe SwipeFromHid(const ReaderChoice& reader, const SwipeRequest& request);
CardSwipe SwipeFromTyped(const ReaderChoice& reader, const SwipeRequest& request);

}  // namespace readers
