/*
 * Turns a JSON text into cell lists, one per entry of its "tracks" array. The document's shape and
 * track count are checked first, then each track is checked and converted in turn. The first fault
 * returns through Refused, which drops the tracks converted so far, so a caller gets all of them
 * or none.
 */
#include "storage/bits_json.h"

#include <nlohmann/json.hpp>

namespace storage {

namespace {

BitTextReading Refused(const std::string& why) { return {{}, "JSON: " + why}; }

}  // namespace

BitTextReading ReadBitsJson(std::string_view text) {
  // The last argument turns exceptions off: malformed text gives a discarded value, which the next
  // line tests.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) return Refused("kein gültiges JSON-Dokument");
  if (!document.is_object() || !document.contains("tracks") || !document["tracks"].is_array()) {
    return Refused("die Liste \"tracks\" fehlt");
  }
  const nlohmann::json& tracks = document["tracks"];
  if (tracks.size() > kMostTracks) {
    return Refused("mehr als " + std::to_string(kMostTracks) + " Spuren, eine Datei hat höchstens " +
                   std::to_string(kMostTracks));
  }
  BitTextReading reading;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const std::string track = "Spur " + std::to_string(i + 1) + ": ";
    const nlohmann::json& t = tracks[i];
    if (!t.is_object() || !t.contains("bits") || !t["bits"].is_string()) return Refused(track + "\"bits\" fehlt");
    const std::string& bits = t["bits"].get_ref<const std::string&>();
    // Must come before the conversion below, where '1' - '0' gives 1 but '7' would give 7, which
    // is no cell value. An empty text passes and becomes a track without cells.
    if (bits.find_first_not_of("01") != std::string::npos) return Refused(track + "\"bits\" hat andere Zeichen als 0 und 1");
    if (bits.size() > kMostCellsPerTrack) {
      return Refused(track + "mehr als " + std::to_string(kMostCellsPerTrack) + " Zellen");
    }
    TrackCells cells;
    for (char c : bits) cells.push_back(static_cast<uint8_t>(c - '0'));
    reading.tracks.push_back(std::move(cells));
  }
  return reading;
}

}  // namespace storage
