#pragma once
// The cells of the JSON documents `decode --json` prints, read back: every
// track's "bits" as a text of '0' and '1'; everything else is left aside.

#include <string_view>

#include "storage/bit_text.h"

namespace storage {

// The same limits as a text of bits; errors in German, naming the track.
BitTextReading ReadBitsJson(std::string_view text);

}  // namespace storage
