#pragma once
// The JSON document of one input: {"file": ..., "tracks": [...]}, each track
// with its coding, status, cells, repairs and card fields; a record file's
// track also with its record, so the document converts back to the same
// file. An input that could not be read: {"file": ..., "error": ..., "tracks": []}.
// Card numbers and their cells are masked unless showPan. The schema of the
// document is decode-output.schema.json beside the sources.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "report/track_result.h"

namespace report {

nlohmann::json TrackJson(const TrackResult& track, bool showPan);

// warnings: German, naming the file: what was read in spite of a fault (a cut recording).
nlohmann::json FileJson(const std::string& file, const std::vector<TrackResult>& tracks, bool showPan,
                        const std::vector<std::string>& warnings = {});

// error: German, as printed on standard error.
nlohmann::json FileErrorJson(const std::string& file, const std::string& error);

// The document on one line. File names need not be UTF-8; what is not becomes U+FFFD.
std::string JsonLine(const nlohmann::json& doc);

}  // namespace report
