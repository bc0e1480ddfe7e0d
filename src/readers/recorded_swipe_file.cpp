#include "readers/recorded_swipe_file.h"

#include <system_error>

#include "formats/swipe_wav.h"

namespace readers {

RecordedSwipeOpening OpenRecordedSwipe(const std::filesystem::path& path, int channel, int swipe) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return {nullptr, "Aufnahme " + path.string() + " nicht gefunden: Pfad der WAV-Datei prüfen."};
  }
  std::string failure;
  const std::unique_ptr<platform::WavBlocks> recording = platform::WavBlocks::Open(path, failure);
  if (!recording) return {nullptr, failure};
  failure = flux::RecordingDecoder::ChannelError(recording->Channels(), channel);
  if (!failure.empty()) return {nullptr, failure + ": " + path.string()};
  flux::SwipeResult result = formats::DecodeRecording(*recording, channel);
  if (result.status != flux::SwipeStatus::kDecoded) return {nullptr, result.message + ": " + path.string()};
  if (swipe < 1 || static_cast<size_t>(swipe) > result.swipes.size()) {
    return {nullptr, "Die Aufnahme hat keinen Durchzug " + std::to_string(swipe) + " (nur " +
                         std::to_string(result.swipes.size()) + "): " + path.string()};
  }
  flux::RecoveredSwipe& chosen = result.swipes[static_cast<size_t>(swipe - 1)];
  return {std::make_unique<slot::RecordedSwipeSource>(path.filename().string(), std::move(chosen)), {}};
}

}  // namespace readers
