#include "cli/swipe_wav.h"

#include <algorithm>

#include "cli/output_file.h"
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

SwipeCells CellsFromSwipe(const std::string& path) {
  const platform::WavReading reading = platform::ReadWav(path);
  if (!reading.error.empty()) return {{}, reading.error, std::nullopt};  // names the file itself
  std::optional<std::string> warning;
  if (reading.nonFiniteSamples > 0) {
    warning = path + ": " + std::to_string(reading.nonFiniteSamples) +
              " Abtastwerte ohne Zahlenwert (NaN oder unendlich) als 0 gelesen";
  }
  flux::SwipeResult swipe = flux::DecodeSwipe(reading.pcm);
  if (swipe.status != flux::SwipeStatus::kDecoded) return {{}, path + ": " + swipe.message, warning};
  return {std::move(swipe.cells), std::nullopt, warning};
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

}  // namespace cli
