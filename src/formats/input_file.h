#pragma once
// The tracks of an input, whatever its format: a card record file, a
// recording of a swipe, a text of bits, the JSON document decode prints or
// the text card emulators load (.mag); "-" is standard input. Only regular
// files are opened, so nothing waits on a FIFO or reads a device without end.

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/input_reading.h"
#include "formats/swipe_wav.h"

namespace formats {

// By content first (a recording the sound library reads; a JSON document
// decode or convert wrote; binary bytes: a record file; text: typed swipes
// or bits), then by
// extension where the content leaves it open. Standard input goes by content alike.
InputReading ReadInput(const std::string& path, std::istream& standardInput);

// True when path ends in extension (given in lower case), in any case.
bool HasExtension(const std::string& path, std::string_view extension);


}  // namespace formats
