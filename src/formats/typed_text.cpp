#include "formats/typed_text.h"

#include "decode/typed_swipe.h"
#include "storage/bit_text.h"

namespace formats {

namespace {

std::string_view Trimmed(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// Calls take(lineNumber, line) for each line that holds anything; stops when it returns false.
template <typename Take>
void EachLine(std::string_view text, Take take) {
  int number = 0;
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    const std::string_view line = Trimmed(text.substr(at, end - at));
    if (!line.empty() && !take(number, line)) return;
    at = end + 1;
  }
}

}  // namespace

bool IsTypedText(std::string_view text) {
  bool typed = false;
  EachLine(text, [&](int, std::string_view line) {
    typed = decode::LooksTyped(line);
    return false;
  });
  return typed;
}

InputReading TracksFromTypedText(const std::string& path, std::string_view text) {
  InputReading reading;
  reading.kind = InputKind::TypedSwipes;
  int swipe = 0;
  EachLine(text, [&](int number, std::string_view line) {
    const decode::TypedSwipe typed = decode::SplitTypedSwipe(line);
    if (!decode::LooksTyped(line) || typed.tracks.empty()) {
      reading.error = path + ": Zeile " + std::to_string(number) +
                      " ist kein getippter Durchzug (Spuren zwischen %…?, ;…? oder +…?)";
      return false;
    }
    if (reading.tracks.size() + typed.tracks.size() > storage::kMostTracks) {
      reading.error = path + ": mehr als " + std::to_string(storage::kMostTracks) + " Spuren";
      return false;
    }
    ++swipe;
    for (const decode::TypedTrack& track : typed.tracks) {
      decode::RebuiltTrack rebuilt = decode::RebuildTrack(track);
      reading.tracks.push_back(CellsTrack(storage::CellsOf(rebuilt.record)));
      reading.tracks.back().source = TrackSource{swipe, rebuilt.track, std::move(rebuilt.readError)};
    }
    return true;
  });
  if (reading.error) {
    reading.tracks.clear();
  } else if (reading.tracks.empty()) {
    reading.error = path + ": enthält keine Spur";
  }
  return reading;
}

}  // namespace formats
