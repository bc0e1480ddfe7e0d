#include "cli/input_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "cli/json_input.h"
#include "cli/swipe_wav.h"
#include "kit/cp437.h"
#include "storage/record_codec.h"

namespace cli {

namespace {

// Record files hold cells as the bytes 0 and 1; a text of bits never does.
bool IsBinary(const std::string& bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x09; });
}

InputReading Failed(const std::string& path, const std::string& why) { return {InputKind::BitText, {}, path + ": " + why, {}, {}}; }

InputReading FromRecord(const std::string& path, const std::string& bytes) {
  model::CardRecord record;
  const auto data = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (std::optional<std::string> why = storage::DecodeRecord(data, record)) {
    return Failed(path, kit::Cp437ToUtf8(*why) + " (" + std::to_string(bytes.size()) + " Bytes gelesen)");
  }
  return {InputKind::RecordFile, {record}, std::nullopt, {}, {}};
}

InputReading FromCells(const std::string& path, const std::vector<storage::TrackCells>& tracks) {
  if (tracks.empty()) return Failed(path, "enthält keine Spur");
  InputReading reading;
  for (size_t i = 0; i < tracks.size(); ++i) {
    std::optional<model::CardRecord> record = RecordFromCells(tracks[i]);
    if (!record) {
      return Failed(path, "Spur " + std::to_string(i + 1) + " hat mehr als " + std::to_string(model::kCellCount) + " Zellen (" +
                               std::to_string(tracks[i].size()) + ")");
    }
    reading.tracks.push_back(*record);
  }
  return reading;
}

// cut: the note that a recording was cut short.
InputReading FromSwipe(const std::string& path, SwipeCells swipe, const std::optional<std::string>& cut) {
  if (swipe.error) return {InputKind::Swipe, {}, *swipe.error, {}, {}};
  InputReading reading = FromCells(path, swipe.tracks);
  reading.kind = InputKind::Swipe;
  if (!reading.error) reading.swipes = std::move(swipe.spans);
  if (cut) reading.warnings.push_back(path + ": " + *cut);
  return reading;
}

InputReading FromBitText(const std::string& path, const std::string& text) {
  storage::BitTextReading bits = storage::ReadBitText(text);
  if (bits.error) return Failed(path, *bits.error);
  return FromCells(path, bits.tracks);
}

}  // namespace

bool HasExtension(const std::string& path, std::string_view extension) {
  if (path.size() < extension.size()) return false;
  return std::equal(extension.begin(), extension.end(), path.end() - static_cast<long>(extension.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::optional<model::CardRecord> RecordFromCells(const storage::TrackCells& cells) {
  if (cells.size() > model::kCellCount) return std::nullopt;
  model::CardRecord record;
  std::copy(cells.begin(), cells.end(), record.bits.begin());
  record.bitCount = static_cast<int16_t>(cells.size());
  return record;
}

storage::TrackCells CellsOf(const model::CardRecord& record) {
  const int count = std::clamp<int>(record.bitCount, 0, model::kCellCount);
  return {record.bits.begin(), record.bits.begin() + count};
}

InputReading ReadInput(const std::string& path, std::istream& standardInput) {
  std::string bytes;
  if (path == "-") {
    bytes.assign(std::istreambuf_iterator<char>(standardInput), std::istreambuf_iterator<char>());
    if (IsWav(bytes)) return FromSwipe(path, CellsFromSwipeBytes(bytes, path), WavCut(bytes, bytes.size()));
  } else {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Failed(path, "Datei nicht gefunden oder nicht lesbar");
    // A recording is read block by block by the swipe decoder, not here.
    std::string head(kWavHeadBytes, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(file.gcount()));
    if (IsWav(head)) {
      std::error_code ec;
      const uint64_t size = std::filesystem::file_size(path, ec);
      return FromSwipe(path, CellsFromSwipe(path), ec ? std::nullopt : WavCut(head, size));
    }
    file.clear();
    file.seekg(0);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) return Failed(path, "Lesefehler");
  }
  if (IsJsonDocument(bytes)) return TracksFromJson(path, bytes);
  if (IsBinary(bytes) || HasExtension(path, ".dat")) return FromRecord(path, bytes);
  if (HasExtension(path, ".wav")) return Failed(path, "keine WAV-Datei (RIFF/WAVE-Kopf fehlt)");
  return FromBitText(path, bytes);
}

}  // namespace cli
