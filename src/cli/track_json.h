#pragma once
// The JSON document of one input: {"file": ..., "tracks": [...]}, each track
// with its coding, status, cells, repairs and card fields.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/track_result.h"

namespace cli {

nlohmann::json TrackJson(const TrackResult& track, bool showPan);

nlohmann::json FileJson(const std::string& file, const std::vector<TrackResult>& tracks, bool showPan);

}  // namespace cli
