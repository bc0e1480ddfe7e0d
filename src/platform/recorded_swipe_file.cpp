#include "platform/recorded_swipe_file.h"

#include <system_error>

#include "platform/wav_file.h"

namespace platform {

slot::RecordedSwipeOpening OpenRecordedSwipe(const std::filesystem::path& path, int channel) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return {nullptr, "Aufnahme " + path.string() + " nicht gefunden: Pfad der WAV-Datei prüfen."};
  }
  WavReading reading = ReadWav(path);
  if (!reading.error.empty()) return {nullptr, reading.error};
  slot::RecordedSwipeOpening opening =
      slot::RecordedSwipeSource::Decode(path.filename().string(), reading.pcm, channel);
  if (!opening.source) opening.failure += ": " + path.string();
  return opening;
}

}  // namespace platform
