#include "formats/json_input.h"

#include <nlohmann/json.hpp>

#include "tui/kit/cp437.h"

namespace formats {

namespace {

InputReading Failed(const std::string& path, const std::string& why) {
  return {InputKind::BitText, {}, path + ": " + why, {}, {}, {}};
}

constexpr const char* kMaskedText =
    "die Kartennummer ist maskiert; ein Dokument aus convert --show-pan lässt sich zurückwandeln";

// '0' and '1' to cells; nothing when another character (a masked '*') is among them.
std::optional<storage::TrackCells> Cells(const std::string& bits) {
  storage::TrackCells cells;
  for (char c : bits) {
    if (c != '0' && c != '1') return std::nullopt;
    cells.push_back(c == '1');
  }
  return cells;
}

// The record a record file held: its cells below and beyond bitCount, window, coding, comment.
std::optional<model::CardRecord> StoredRecord(const storage::TrackCells& cells, const nlohmann::json& r) {
  std::optional<storage::TrackCells> beyond = Cells(r.value("bits_beyond_count", std::string()));
  if (!beyond || cells.size() + beyond->size() > model::kCellCount) return std::nullopt;
  model::CardRecord record;
  std::copy(cells.begin(), cells.end(), record.bits.begin());
  std::copy(beyond->begin(), beyond->end(), record.bits.begin() + static_cast<long>(cells.size()));
  record.bitCount = r.at("bit_count").get<int16_t>();
  record.decodeStart = r.at("decode_start").get<int16_t>();
  record.decodeEnd = r.at("decode_end").get<int16_t>();
  record.bitsPerChar = r.at("bits_per_char").get<int16_t>();
  record.comment = kit::Cp437FromUtf8(r.at("comment").get<std::string>());
  if (record.bitCount != static_cast<int16_t>(cells.size()) || record.bitsPerChar < 4 || record.bitsPerChar > 9 ||
      record.comment.size() > model::kCommentMax) {
    return std::nullopt;
  }
  return record;
}

}  // namespace

bool IsJsonDocument(std::string_view bytes) {
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && bytes[first] == '{';
}

InputReading TracksFromJson(const std::string& path, std::string_view text) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return Failed(path, "kein lesbares JSON-Dokument");
  if (doc.contains("error")) return Failed(path, "das Dokument meldet nur einen Fehler: " + doc.value("error", ""));
  const nlohmann::json& tracks = doc.value("tracks", nlohmann::json::array());
  if (!tracks.is_array() || tracks.empty()) return Failed(path, "enthält keine Spur");
  InputReading reading{InputKind::RecordFile, {}, std::nullopt, {}, {}, {}};
  try {
    for (size_t i = 0; i < tracks.size(); ++i) {
      const std::string name = "Spur " + std::to_string(i + 1);
      const std::string bits = tracks[i].at("bits").get<std::string>();
      const std::string beyond = tracks[i].value("record", nlohmann::json::object()).value("bits_beyond_count", "");
      if (bits.find('*') != std::string::npos || beyond.find('*') != std::string::npos) {
        return Failed(path, name + ": " + kMaskedText);
      }
      const std::optional<storage::TrackCells> cells = Cells(bits);
      if (!cells) return Failed(path, name + ": \"bits\" enthält andere Zeichen als 0 und 1");
      std::optional<model::CardRecord> record =
          tracks[i].contains("record") ? StoredRecord(*cells, tracks[i]["record"]) : storage::RecordFromCells(*cells);
      if (!record) return Failed(path, name + ": kein gültiger Kartensatz");
      if (!tracks[i].contains("record")) reading.kind = InputKind::BitText;
      reading.tracks.push_back(*record);
    }
  } catch (const nlohmann::json::exception&) {
    return Failed(path, "kein Dokument von magstripe decode oder convert (\"bits\" oder \"record\" fehlt)");
  }
  return reading;
}

}  // namespace formats
