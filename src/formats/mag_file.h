#pragma once
// The text card emulators load (Flipper-style .mag): a "Filetype: Flipper Mag
// device" line, "Version: 1", then "Track 1: ..." to "Track 3: ...", each the
// decoded characters with their sentinels (empty for an absent track). Read
// back into cells as the encoder builds a track.

#include <string>
#include <string_view>

#include "formats/input_file.h"

namespace formats {

// The first line that is not blank names the file type.
bool IsMagFile(std::string_view text);

// Its tracks in order 1 to 3, absent ones left out. A card number masked
// with '*' cannot be read back: the message names --show-pan.
InputReading TracksFromMag(const std::string& path, std::string_view text);

}  // namespace formats
