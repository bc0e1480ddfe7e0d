/*
 * Opens a WAV recording, decodes its swipes block by block and keeps the flux times of the chosen
 * one for later reads. Failures come back as a message beside a null source, and a write is
 * refused with a note.
 */
#include "platform/recorded_swipe_source.h"

#include <span>
#include <system_error>

#include "flux/swipe_decoder.h"
#include "kit/cp437.h"
#include "platform/wav_file.h"

namespace platform {

RecordedSwipeOpening RecordedSwipeSource::Open(const std::filesystem::path& path, int channel, int swipe) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return {nullptr, "Aufnahme " + path.string() + " nicht gefunden: Pfad der WAV-Datei prüfen."};
  }
  std::string failure;
  const std::unique_ptr<WavBlocks> recording = WavBlocks::Open(path, failure);
  if (!recording) return {nullptr, failure};
  // The channel is checked against the file's channel count before the decoder is built with it.
  failure = flux::RecordingDecoder::ChannelError(recording->Channels(), channel);
  if (!failure.empty()) return {nullptr, failure + ": " + path.string()};
  flux::RecordingDecoder decoder(recording->SampleRate(), recording->Channels(), channel);
  for (std::span<const float> block = recording->Next(); !block.empty(); block = recording->Next()) decoder.Feed(block);
  flux::SwipeResult result = decoder.Finish();
  if (result.status != flux::SwipeStatus::kDecoded) return {nullptr, result.message + ": " + path.string()};
  // The test for values below 1 comes first, so the cast to size_t never sees a negative number.
  // With two swipes, 2 picks index 1 and 3 is refused.
  if (swipe < 1 || static_cast<size_t>(swipe) > result.swipes.size()) {
    return {nullptr, "Die Aufnahme hat keinen Durchzug " + std::to_string(swipe) + " (nur " +
                         std::to_string(result.swipes.size()) + "): " + path.string()};
  }
  return {std::unique_ptr<RecordedSwipeSource>(new RecordedSwipeSource(
              path.filename().string(), std::move(result.swipes[static_cast<size_t>(swipe - 1)].flux.times))),
          {}};
}

std::string RecordedSwipeSource::Describe() const { return kit::Cp437FromUtf8("Aufnahme " + name_); }

// False tells the slot that no write is under way, so it stops waiting at once. The note stays
// until StartListening clears it.
bool RecordedSwipeSource::StartWrite(const std::vector<uint8_t>&, double) {
  note_ = kit::Cp437FromUtf8("Eine Aufnahme lässt sich nicht beschreiben: nichts geschrieben...");
  return false;
}

}  // namespace platform
