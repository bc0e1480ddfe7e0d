#include "formats/swipe_wav.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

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

// What decode reads back, so convert writes nothing else: the swipe decoder
// searches a stretch of sound of at most 4 s at once, and this leaves room
// for the quiet around the swipe; a cell needs a sample for each half and
// one for each flux change between them.
constexpr double kLongestSwipeSeconds = 3;
constexpr double kFewestSamplesPerCell = 4;
constexpr double kMetresPerInch = 0.0254;

// Three digits with a decimal comma: "0,0014".
std::string Speed(double metresPerSecond) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", metresPerSecond);
  std::string speed = text;
  std::replace(speed.begin(), speed.end(), '.', ',');
  return speed;
}

// Refused before anything is built: a swipe too slow for decode to hear in
// one piece (and the bigger the slower), or too fast for its cells to be told apart.
std::optional<std::string> UnreadableSwipe(size_t cells, const SwipeTiming& timing) {
  const double cellMetres = kMetresPerInch / timing.bpi;
  const double slowest = static_cast<double>(cells) * cellMetres / kLongestSwipeSeconds;
  const double fastest = cellMetres * timing.rate / kFewestSamplesPerCell;
  if (timing.speed >= slowest && timing.speed <= fastest) return std::nullopt;
  return std::string(timing.speed < slowest ? "zu langsam" : "zu schnell") +
         " für eine lesbare Aufnahme: bei dieser Spur, --bpi und --rate geht --speed von " + Speed(slowest) + " bis " +
         Speed(fastest) + " m/s";
}

}  // namespace

bool IsWav(std::span<const char> bytes) {
  return bytes.size() >= 12 && std::string_view(bytes.data(), 4) == "RIFF" &&
         std::string_view(bytes.data() + 8, 4) == "WAVE";
}

std::string CutSwipeText() {
  return "nur ein Stück des Durchzugs: die Aufnahme klingt hier länger als " +
         std::to_string(static_cast<int>(flux::kLongestStretchSeconds)) +
         " s ohne Pause und wurde geteilt; schneller durchziehen";
}

flux::SwipeResult DecodeRecording(platform::WavBlocks& recording, int channel) {
  flux::RecordingDecoder decoder(recording.SampleRate(), recording.Channels(), channel);
  for (std::span<const float> block = recording.Next(); !block.empty(); block = recording.Next()) decoder.Feed(block);
  return decoder.Finish();
}

namespace {

SwipeCells Decoded(const std::unique_ptr<platform::WavBlocks>& recording, const std::string& path,
                   const std::string& error) {
  if (!recording) return {{}, 0, error, std::nullopt};  // names the file itself
  flux::SwipeResult result = DecodeRecording(*recording);
  std::optional<std::string> warning;
  if (result.nonFiniteSamples > 0) {
    warning = path + ": " + std::to_string(result.nonFiniteSamples) +
              " Abtastwerte ohne Zahlenwert (NaN oder unendlich) als 0 gelesen";
  }
  if (result.status != flux::SwipeStatus::kDecoded) {
    return {{}, 0, path + ": " + result.message, warning, result.status == flux::SwipeStatus::kNoCard};
  }
  return {std::move(result.swipes), result.channel, std::nullopt, warning};
}

}  // namespace

SwipeCells CellsFromSwipe(const std::string& path) {
  std::string error;
  return Decoded(platform::WavBlocks::Open(path, error), path, error);
}

SwipeCells CellsFromSwipeFd(int fd, const std::string& name) {
  std::string error;
  return Decoded(platform::WavBlocks::OpenFd(fd, name, error), name, error);
}

namespace {

struct DataChunk {
  uint64_t at;      // where its header starts
  uint32_t length;  // as the header says
};

std::optional<DataChunk> FindDataChunk(std::span<const char> start) {
  // RIFF chunks after the 12-byte header: a four-letter name, a 32-bit little-endian size, the data.
  uint64_t at = 12;
  while (at + 8 <= start.size()) {
    const uint32_t length = static_cast<uint32_t>(static_cast<uint8_t>(start[at + 4])) |
                            static_cast<uint32_t>(static_cast<uint8_t>(start[at + 5])) << 8 |
                            static_cast<uint32_t>(static_cast<uint8_t>(start[at + 6])) << 16 |
                            static_cast<uint32_t>(static_cast<uint8_t>(start[at + 7])) << 24;
    if (std::string_view(start.data() + at, 4) == "data") return DataChunk{at, length};
    at += 8 + length + (length & 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WavCut(std::span<const char> start, uint64_t size) {
  const std::optional<DataChunk> data = IsWav(start) ? FindDataChunk(start) : std::nullopt;
  if (!data) return std::nullopt;
  const uint64_t there = size - data->at - 8;
  if (data->length == 0xFFFFFFFF || data->length <= there) return std::nullopt;  // all of it, or a size left open
  return "WAV-Datei abgeschnitten: der Kopf nennt " + std::to_string(data->length) + " Datenbytes, vorhanden sind " +
         std::to_string(there) + "; dekodiert wurde, was vorhanden ist";
}

std::optional<uint64_t> UnfinishedDataSize(std::span<const char> start, uint64_t size) {
  const std::optional<DataChunk> data = IsWav(start) ? FindDataChunk(start) : std::nullopt;
  if (!data || data->length != 0 || size <= data->at + 8) return std::nullopt;
  return data->at + 4;
}

std::optional<std::string> WriteSwipe(const OutputFile& file, const storage::TrackCells& cells,
                                      const SwipeTiming& timing) {
  storage::TrackCells framed(kFramingZeros - std::min(kFramingZeros, LeadingZeros(cells)), 0);
  framed.insert(framed.end(), cells.begin(), cells.end());
  framed.resize(framed.size() + kFramingZeros - std::min(kFramingZeros, TrailingZeros(cells)), 0);
  if (std::optional<std::string> why = UnreadableSwipe(framed.size(), timing)) return file.path + ": " + *why;
  flux::SwipeSynthesis how;
  how.bitsPerInch = timing.bpi;
  how.metresPerSecond = timing.speed;
  how.sampleRate = timing.rate;
  const std::vector<uint8_t> bytes = platform::WavBytes(flux::SynthesiseSwipe(framed, how), timing.rate);
  if (bytes.empty()) return file.path + ": WAV-Daten lassen sich nicht erzeugen";
  return WriteOutput(file, bytes);
}

}  // namespace formats
