#pragma once
// The tracks of JSON documents that masked a card number, as the documents
// show them: text, check, repairs, fields and cells as they stand, '*' where
// hidden. Nothing is decoded from hidden cells, so no digit is made up; only
// rebuilding a record needs the whole number.

#include <optional>
#include <string>
#include <vector>

#include "formats/input_file.h"
#include "report/track_result.h"

namespace report {

struct DocumentedInput {
  std::vector<TrackResult> tracks;
  std::optional<std::string> error;  // German, naming the file and the entry
};

// Every track of a JSON input that masks one (input.maskedDocument): the
// masked ones as their documents show them, the others decoded.
DocumentedInput DecodeDocumentedInput(const std::string& path, const formats::InputReading& input, int width,
                                      bool repair);

}  // namespace report
