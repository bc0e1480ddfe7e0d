#include "cli/swipe_wav.h"

#include <algorithm>

#include "cli/output_file.h"
#include "flux/swipe_decoder.h"
#include "flux/swipe_synthesiser.h"
#include "platform/wav_file.h"

namespace cli {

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

SwipeCells CellsFromSwipe(const std::string& path) {
  std::string error;
  const std::unique_ptr<platform::WavBlocks> recording = platform::WavBlocks::Open(path, error);
  if (!recording) return {{}, {}, error, std::nullopt};  // names the file itself
  flux::RecordingDecoder decoder(recording->SampleRate(), recording->Channels());
  for (std::span<const float> block = recording->Next(); !block.empty(); block = recording->Next()) decoder.Feed(block);
  const flux::SwipeResult result = decoder.Finish();
  std::optional<std::string> warning;
  if (result.nonFiniteSamples > 0) {
    warning = path + ": " + std::to_string(result.nonFiniteSamples) +
              " Abtastwerte ohne Zahlenwert (NaN oder unendlich) als 0 gelesen";
  }
  if (result.status != flux::SwipeStatus::kDecoded) return {{}, {}, path + ": " + result.message, warning};
  SwipeCells cells;
  cells.warning = warning;
  for (const flux::FoundSwipe& found : result.swipes) {
    cells.tracks.push_back(found.swipe.Values());
    cells.spans.push_back({found.swipe.start, found.swipe.end, found.swipe.fluxTimes.size()});
  }
  return cells;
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
