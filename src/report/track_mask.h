#pragma once
// What a track shows without --show-pan: the card number's middle digits are
// hidden in every form a reader could take them from, the characters of the
// text and the cells those characters were decoded from. Every output that
// shows a decoded track (text, JSON, plots) goes through here.

#include <string>
#include <vector>

#include "report/track_result.h"

namespace report {

// Per character of track.reading.text: true where a card number's digit is hidden.
std::vector<bool> HiddenChars(const TrackResult& track);

// Per cell of track.cells: true where a hidden character was decoded from.
// After a repair the cells around each hidden character are hidden too, as
// far as the repairs may have shifted them.
std::vector<bool> HiddenCells(const TrackResult& track);

// The text (CP437) with hidden characters as '*'; whole with showPan.
std::string ShownText(const TrackResult& track, bool showPan);

// The cells as '0' and '1', hidden ones as '*'; whole with showPan.
std::string ShownCells(const TrackResult& track, bool showPan);

// A field's value (CP437) as shown: a card number masked unless showPan.
std::string ShownValue(const decode::CardField& field, bool showPan);

}  // namespace report
