#pragma once
// The tracks of a JSON document that decode or convert wrote, read back: the
// cells of each track, and a record file's whole record where the document
// kept it.

#include <string>
#include <string_view>

#include "formats/input_file.h"

namespace formats {

// An object's opening brace is the first thing that is not blank.
bool IsJsonDocument(std::string_view bytes);

// A document with masked cells cannot be read back: it names --show-pan.
InputReading TracksFromJson(const std::string& path, std::string_view text);

}  // namespace formats
