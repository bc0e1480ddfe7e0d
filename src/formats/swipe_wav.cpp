#include "formats/swipe_wav.h"

#include <algorithm>
#include <string_view>

#include "formats/output_file.h"
#include "flux/swipe_synthesiser.h"

namespace formats {

namespace {

// A head passes a few zeros before the data and after it before the card
// has gone: a synthesised swipe gets at least this many on either side.
constexpr size_t kFramingZeros = 20;

size_t LeadingZeros(const storage::TrackCells& cells) {
  return static_cast<size_t>(std::find(cells.begin(), cells.end(), 1) - cells.begin());
}

size_t TrailingZeros(const storage::TrackCells& cells) {
  return static_cast<size_t>(std::find(cells.rbegin(), cells.rend(), 1) - cells.rbegin());
}

}  // namespace

bool IsWav(std::span<const char> bytes) {
  return bytes.size() >= 12 && std::string_view(bytes.data(), 4) == "RIFF" &&
         std::string_view(bytes.data() + 8, 4) == "WAVE";
}

flux::SwipeResult DecodeRecording(platform::WavBlocks& recording, int channel) {
  flux::RecordingDecoder decoder(recording.SampleRate(), recording.Channels(), channel);
  for (std::span<const float> block = recording.Next(); !block.empty(); block = recording.Next()) decoder.Feed(block);
  return decoder.Finish();
}

namespace {

SwipeCells Decoded(const std::unique_ptr<platform::WavBlocks>& recording, const std::string& path,
                   const std::string& error) {
  if (!recording) return {{}, {}, error, std::nullopt};  // names the file itself
  const flux::SwipeResult result = DecodeRecording(*recording);
  std::optional<std::string> warning;
  if (result.nonFiniteSamples > 0) {
    warning = path + ": " + std::to_string(result.nonFiniteSamples) +
              " Abtastwerte ohne Zahlenwert (NaN oder unendlich) als 0 gelesen";
  }
  if (result.status != flux::SwipeStatus::kDecoded) {
    return {{}, {}, path + ": " + result.message, warning, result.status == flux::SwipeStatus::kNoCard};
  }
  SwipeCells cells;
  cells.warning = warning;
  for (const flux::RecoveredSwipe& found : result.swipes) {
    cells.tracks.push_back(found.Values());
    cells.spans.push_back({found.start, found.end, found.fluxTimes.size(), result.channel, found});
  }
  return cells;
}

}  // namespace

SwipeCells CellsFromSwipe(const std::string& path) {
  std::string error;
  return Decoded(platform::WavBlocks::Open(path, error), path, error);
}

SwipeCells CellsFromSwipeBytes(std::span<const char> bytes, const std::string& name) {
  std::string error;
  return Decoded(platform::WavBlocks::OpenBytes(bytes, name, error), name, error);
}

std::optional<std::string> WavCut(std::span<const char> start, uint64_t size) {
  // RIFF chunks after the 12-byte header: a four-letter name, a 32-bit little-endian size, the data.
  uint64_t at = 12;
  while (at + 8 <= start.size()) {
    const uint32_t length = static_cast<uint32_t>(static_cast<uint8_t>(start[at + 4])) |
                            static_cast<uint32_t>(static_cast<uint8_t>(start[at + 5])) << 8 |
                            static_cast<uint32_t>(static_cast<uint8_t>(start[at + 6])) << 16 |
                            static_cast<uint32_t>(static_cast<uint8_t>(start[at + 7])) << 24;
    const uint64_t there = size - at - 8;
    if (std::string_view(start.data() + at, 4) == "data") {
      if (length == 0xFFFFFFFF || length <= there) return std::nullopt;  // all of it, or a size left open
      return "WAV-Datei abgeschnitten: der Kopf nennt " + std::to_string(length) + " Datenbytes, vorhanden sind " +
             std::to_string(there) + "; dekodiert wurde, was vorhanden ist";
    }
    at += 8 + length + (length & 1);
  }
  return std::nullopt;
}

std::optional<std::string> WriteSwipe(const std::string& path, const storage::TrackCells& cells,
                                      const SwipeTiming& timing) {
  storage::TrackCells framed(kFramingZeros - std::min(kFramingZeros, LeadingZeros(cells)), 0);
  framed.insert(framed.end(), cells.begin(), cells.end());
  framed.resize(framed.size() + kFramingZeros - std::min(kFramingZeros, TrailingZeros(cells)), 0);
  flux::SwipeSynthesis how;
  how.bitsPerInch = timing.bpi;
  how.metresPerSecond = timing.speed;
  how.sampleRate = timing.rate;
  const std::vector<uint8_t> bytes = platform::WavBytes(flux::SynthesiseSwipe(framed, how), timing.rate);
  if (bytes.empty()) return path + ": WAV-Daten lassen sich nicht erzeugen";
  return WriteOutput(path, bytes);
}

}  // namespace formats
