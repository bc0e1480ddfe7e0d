#include "cli/swipe_wav.h"

#include <algorithm>
#include <string_view>

#include "flux/swipe_decoder.h"
#include "flux/swipe_synthesiser.h"
#include "platform/wav_file.h"

namespace cli {

namespace {

// The swipe decoder locks its clock on the zeros a track starts with, and a
// head passes a few more before the card has gone: a synthesised swipe gets at
// least this many on either side.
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

SwipeCells CellsFromSwipe(const std::string& path, int channel) {
  const platform::WavReading reading = platform::ReadWav(path);
  if (!reading.error.empty()) return {{}, reading.error};  // names the file itself
  flux::SwipeResult swipe = flux::DecodeSwipe(reading.pcm, channel);
  if (swipe.status != flux::SwipeStatus::kDecoded) return {{}, path + ": " + swipe.message};
  return {std::move(swipe.cells), std::nullopt};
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
  const std::string error = platform::WriteWav(path, flux::SynthesiseSwipe(framed, how), timing.rate);
  if (!error.empty()) return error;  // names the file itself
  return std::nullopt;
}

}  // namespace cli
