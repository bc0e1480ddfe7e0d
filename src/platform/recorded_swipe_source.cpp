#include "platform/recorded_swipe_source.h"

#include <system_error>

#include "flux/swipe_decoder.h"
#include "kit/cp437.h"
#include "platform/wav_file.h"

namespace platform {

RecordedSwipeOpening RecordedSwipeSource::Open(const std::filesystem::path& path, int channel) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return {nullptr, "Aufnahme " + path.string() + " nicht gefunden: Pfad der WAV-Datei prüfen."};
  }
  WavReading reading = ReadWav(path);
  if (!reading.error.empty()) return {nullptr, reading.error};
  flux::SwipeResult swipe = flux::DecodeSwipe(reading.pcm, channel);
  if (swipe.status != flux::SwipeStatus::kDecoded) return {nullptr, swipe.message + ": " + path.string()};
  return {std::unique_ptr<RecordedSwipeSource>(
              new RecordedSwipeSource(path.filename().string(), std::move(swipe.flux.times))),
          {}};
}

std::string RecordedSwipeSource::Describe() const { return kit::Cp437FromUtf8("Aufnahme " + name_); }

bool RecordedSwipeSource::StartWrite(const std::vector<uint8_t>&, double) {
  note_ = kit::Cp437FromUtf8("Eine Aufnahme lässt sich nicht beschreiben: nichts geschrieben...");
  return false;
}

}  // namespace platform
