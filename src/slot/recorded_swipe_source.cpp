#include "slot/recorded_swipe_source.h"

#include "flux/swipe_decoder.h"
#include "kit/cp437.h"

namespace slot {

RecordedSwipeOpening RecordedSwipeSource::Decode(std::string name, const flux::Pcm& pcm, int channel) {
  flux::SwipeResult swipe = flux::DecodeSwipe(pcm, channel);
  if (swipe.status != flux::SwipeStatus::kDecoded) return {nullptr, std::move(swipe.message)};
  SourcedSwipe played{.cells = std::move(swipe.cells), .fluxSeconds = std::move(swipe.flux.times)};
  return {std::unique_ptr<RecordedSwipeSource>(new RecordedSwipeSource(std::move(name), std::move(played))), {}};
}

std::string RecordedSwipeSource::Describe() const { return kit::Cp437FromUtf8("Aufnahme " + name_); }

bool RecordedSwipeSource::StartWrite(const std::vector<uint8_t>&, double) {
  note_ = kit::Cp437FromUtf8("Eine Aufnahme lässt sich nicht beschreiben: nichts geschrieben...");
  return false;
}

}  // namespace slot
