#include "formats/mag_file.h"

#include <regex>

#include "decode/track_building.h"
#include "storage/bit_text.h"

namespace formats {

namespace {

constexpr std::string_view kFiletype = "Filetype: Flipper Mag device";

std::string_view Trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

InputReading Failed(const std::string& path, const std::string& why) {
  InputReading reading;
  reading.error = path + ": " + why;
  return reading;
}

// A masked number keeps digits on both sides of its stars.
bool Masked(const std::string& text) {
  static const std::regex masked(R"(\d\*+\d)");
  return std::regex_search(text, masked);
}

}  // namespace

bool IsMagFile(std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    if (!line.empty()) return line == kFiletype;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return false;
}

InputReading TracksFromMag(const std::string& path, std::string_view text) {
  InputReading reading;
  std::string tracks[3];
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = Trimmed(text.substr(at, end - at));
    at = end + 1;
    const size_t colon = line.find(':');
    if (line.empty() || line[0] == '#' || colon == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, colon);
    const std::string_view value = Trimmed(line.substr(colon + 1));
    if (key == "Version" && value != "1") return Failed(path, "Version " + std::string(value) + " einer .mag-Datei ist unbekannt (bekannt: 1)");
    if (key.size() == 7 && key.substr(0, 6) == "Track " && key[6] >= '1' && key[6] <= '3') tracks[key[6] - '1'] = value;
  }
  for (int n = 1; n <= 3; ++n) {
    const std::string& chars = tracks[n - 1];
    if (chars.empty()) continue;
    const std::string name = "Track " + std::to_string(n) + ": ";
    if (Masked(chars)) {
      return Failed(path, name + "die Kartennummer ist maskiert; eine .mag-Datei aus convert --show-pan lässt sich lesen");
    }
    // A licence's track 3 is 7-bit like track 1; the start sentinel tells.
    const int coding = chars[0] == '%' ? 1 : (n == 1 ? 2 : n);
    decode::TrackBuild built = decode::BuildTrack(chars, coding, decode::DefaultLeadingZeros(n));
    if (built.error) return Failed(path, name + *built.error);
    reading.tracks.push_back(CellsTrack(storage::CellsOf(built.record)));
  }
  if (reading.tracks.empty()) return Failed(path, "enthält keine Spur");
  return reading;
}

}  // namespace formats
