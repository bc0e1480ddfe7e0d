#pragma once
// The tracks of JSON documents that decode or convert wrote, read back: the
// cells of each track, and a record file's whole record where the document
// kept it. A file may hold several documents, one a line, as decode --json
// writes them for several inputs.

#include <string>
#include <string_view>

#include "formats/input_reading.h"

namespace formats {

// An object's opening brace is the first thing that is not blank (or a byte-order mark).
bool IsJsonDocument(std::string_view bytes);

// A track with masked cells gives no record: the reading has an error that
// names --show-pan, and maskedDocument with the track's JSON in documents. One
// of any other shape, nested deeper than decode ever writes, or with more
// tracks than a text of bits may hold, is refused with the reason.
InputReading TracksFromJson(const std::string& path, std::string_view text);

}  // namespace formats
