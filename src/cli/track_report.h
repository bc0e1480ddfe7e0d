#pragma once
// The German text of a decoded track: a line with coding, direction, check
// and text, then the repair where one was asked for, then what the card is
// with each field named; card numbers masked unless showPan.

#include <string>

#include "cli/track_result.h"

namespace cli {

std::string TrackReport(const std::string& label, const TrackResult& track, bool showPan);

}  // namespace cli
