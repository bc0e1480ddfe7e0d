#pragma once
// The text card emulators load (Flipper-style .mag) from decoded tracks: each
// track under its number (from the card layout, else 7-bit is track 1 and
// 5-bit track 2, then 3), only cleanly read tracks, the card number masked
// unless showPan.

#include <optional>
#include <string>
#include <vector>

#include "report/track_result.h"

namespace report {

struct MagText {
  std::string text;
  std::optional<std::string> error;  // German: which track could not be written, and why
};

MagText MagFileText(const std::vector<TrackResult>& tracks, bool showPan);

}  // namespace report
