/*
 * Names the recording for the credit line and turns down every write, leaving the reason in the
 * note.
 */
#include "slot/recorded_swipe_source.h"

#include "tui/kit/cp437.h"

namespace slot {

std::string RecordedSwipeSource::Describe() const { return kit::Cp437FromUtf8("Aufnahme " + name_); }

bool RecordedSwipeSource::StartWrite(const std::vector<uint8_t>&, double) {
  note_ = kit::Cp437FromUtf8("Eine Aufnahme lässt sich nicht beschreiben: nichts geschrieben...");
  return false;
}

}  // namespace slot
