/*
 * Turns a WAV file into a card source by reading it, decoding a swipe from the chosen channel and
 * handing over its cells and flux times. Each failure handled here returns a null source with a
 * German message.
 */
#include "platform/recorded_swipe_file.h"

#include <system_error>

#include "flux/swipe_decoder.h"
#include "platform/wav_file.h"

namespace platform {

RecordedSwipeOpening OpenRecordedSwipe(const std::filesystem::path& path, int channel) {
  std::error_code error;
  // The error_code overload does not throw; a failed lookup counts as not found.
  if (!std::filesystem::is_regular_file(path, error)) {
    return {nullptr, "Aufnahme " + path.string() + " nicht gefunden: Pfad der WAV-Datei prüfen."};
  }
  WavReading reading = ReadWav(path);
  if (!reading.error.empty()) return {nullptr, reading.error};
  flux::SwipeResult swipe = flux::DecodeSwipe(reading.pcm, channel);
  if (swipe.status != flux::SwipeStatus::kDecoded) return {nullptr, swipe.message + ": " + path.string()};
  return {std::make_unique<slot::RecordedSwipeSource>(path.filename().string(), std::move(swipe.cells),
                                                      std::move(swipe.flux.times)),
          {}};
}

}  // namespace platform
