#include "cli/swipe_wav.h"

#include <string_view>

namespace cli {

namespace {

constexpr const char* kNoSwipeDecoder = "WAV-Aufnahmen werden noch nicht unterstützt: der Swipe-Decoder ist nicht eingebaut";
constexpr const char* kNoSynthesiser = "WAV-Ausgabe wird noch nicht unterstützt: die F2F-Synthese ist nicht eingebaut";

}  // namespace

bool IsWav(std::span<const char> bytes) {
  return bytes.size() >= 12 && std::string_view(bytes.data(), 4) == "RIFF" &&
         std::string_view(bytes.data() + 8, 4) == "WAVE";
}

SwipeCells CellsFromSwipe(const std::string& path) { return {{}, path + ": " + kNoSwipeDecoder}; }

std::optional<std::string> WriteSwipe(const std::string& path, const storage::TrackCells&, const SwipeTiming&) {
  return path + ": " + kNoSynthesiser;
}

}  // namespace cli
