#pragma once
// Listening to a sound-card input for swipes, block by block, in bounded
// memory: every block goes to the recording decoder, which hands over each
// swipe once the silence after it has closed it, decoded as a recording of the
// same sound is. The swipe gate tells when a sound has started and ended, so
// a sound without a card is noticed. The note shows the input level, or why
// the last sound came to nothing.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "flux/swipe_decoder.h"
#include "flux/swipe_gate.h"
#include "slot/card_source.h"

namespace slot {

class SwipeListener {
 public:
  SwipeListener(int sampleRate, int channels);

  // One block of samples, interleaved as the input gives them. Returns a
  // swipe once one has ended and decodes, each swipe once, in time order.
  std::optional<SourcedSwipe> Hear(std::vector<float> samples);
  // CP437.
  const std::string& note() const { return note_; }

 private:
  int sampleRate_;
  int channels_;
  flux::RecordingDecoder decoder_;
  std::deque<SourcedSwipe> found_;  // handed over by the decoder, not yet returned
  flux::SwipeGate gate_;
  bool cardSinceGate_ = false;  // a swipe was returned since the gate was set up
  std::string failure_;         // why the last sound came to nothing (CP437)
  std::string note_;
};

// The input level as the note shows it: a bar of up to ten blocks and the
// peak in percent of full scale (CP437).
std::string LevelNote(double level);

}  // namespace slot
