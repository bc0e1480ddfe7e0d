#include "storage/bit_text.h"

#include <algorithm>

namespace storage {

namespace {

std::string InvalidCharacter(int line, int column, char c) {
  // As unsigned, bytes from 0x80 up are shown as 128 to 255 rather than as negative numbers.
  const auto byte = static_cast<unsigned char>(c);
  std::string shown = byte >= 0x20 && byte < 0x7F ? std::string("'") + c + "'" : "Byte " + std::to_string(byte);
  return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column) + ": " + shown +
         " ist kein Bit (erlaubt sind 0, 1, Leerzeichen und # für Kommentare)";
}

std::string TooManyCells(int line) {
  return "Zeile " + std::to_string(line) + ": mehr als " + std::to_string(kMostCellsPerTrack) +
         " Zellen, eine Spur hat höchstens " + std::to_string(kMostCellsPerTrack);
}

std::string TooManyTracks(int line) {
  return "Zeile " + std::to_string(line) + ": mehr als " + std::to_string(kMostTracks) +
         " Spuren, eine Datei hat höchstens " + std::to_string(kMostTracks);
}

}  // namespace

BitTextReading ReadBitText(std::string_view text) {
  BitTextReading reading;
  int line = 1;
  int column = 0;
  bool inComment = false;
  TrackCells cells;
  auto endLine = [&] {
    // Blank and comment-only lines have no cells and so add no track.
    if (!cells.empty()) reading.tracks.push_back(std::move(cells));
    cells.clear();
    ++line;
    column = 0;
    inComment = false;
  };
  for (char c : text) {
    ++column;
    if (c == '\n') {
      endLine();
    } else if (inComment) {
      continue;
    } else if (c == '#') {
      inComment = true;
    } else if (c == '0' || c == '1') {
      // Checked at a track's first cell, so blank lines and comments may still follow the last
      // permitted track.
      if (cells.empty() && reading.tracks.size() == kMostTracks) return {{}, TooManyTracks(line)};
      if (cells.size() == kMostCellsPerTrack) return {{}, TooManyCells(line)};
      cells.push_back(static_cast<uint8_t>(c - '0'));
    } else if (c != ' ' && c != '\t' && c != '\r') {
      return {{}, InvalidCharacter(line, column, c)};
    }
  }
  // Closes a last line that has no newline; after a final newline it adds nothing.
  endLine();
  return reading;
}

std::string WriteBitText(const std::vector<TrackCells>& tracks) {
  std::string text;
  for (const TrackCells& cells : tracks) {
    for (uint8_t cell : cells) text += cell ? '1' : '0';
    text += '\n';
  }
  return text;
}

std::optional<model::CardRecord> RecordFromCells(const TrackCells& cells) {
  // Too many cells give no record rather than a shortened one, and the copy below stays within
  // bits.
  if (cells.size() > model::kCellCount) return std::nullopt;
  model::CardRecord record;
  std::copy(cells.begin(), cells.end(), record.bits.begin());
  record.bitCount = static_cast<int16_t>(cells.size());
  return record;
}

std::span<const uint8_t> CountedCells(const model::CardRecord& record) {
  return std::span(record.bits).first(static_cast<size_t>(std::clamp<int>(record.bitCount, 0, model::kCellCount)));
}

TrackCells CellsOf(const model::CardRecord& record) {
  const std::span<const uint8_t> cells = CountedCells(record);
  return {cells.begin(), cells.end()};
}

}  // namespace storage
