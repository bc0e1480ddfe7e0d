#pragma once
// The German text of a decoded track: a line with coding, direction, check
// and text, then the repair where one was asked for, then what the card is
// with each field named; card numbers masked unless showPan.

#include <string>

#include "report/track_result.h"

namespace report {

// "ISO 5-Bit", "6-Bit", ...
std::string CodingText(const decode::TrackReading& r);
// "LRC gut", "Paritätsfehler bei Zeichen 3, 7", ...
std::string CheckText(const decode::TrackReading& r);

// How the track was read, as decode and plot both name it: "ISO 5-Bit,
// vorwärts, LRC gut", or for cells no coding was borne out for "Zellen ohne
// bekannte Kodierung" (neither a width nor a direction is claimed).
std::string ReadingText(const TrackResult& track);

// Where a recorded swipe lies, for a track's label: " (0,58 bis 0,72 s)";
// empty for cells no clock timed.
std::string SwipeTimeText(const flux::RecoveredSwipe& cells);

std::string TrackReport(const std::string& label, const TrackResult& track, bool showPan);

}  // namespace report
