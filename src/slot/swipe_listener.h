#pragma once
// Listening to a sound-card input for a swipe, block by block: the swipe
// gate tells when a swipe has begun and when 200 ms of silence have ended it;
// the swipe heard is then decoded into its cells and flux changes. A little
// quiet from before the swipe is kept, for the decoder to learn the noise
// from. The note shows the input level, or why the last swipe came to nothing.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flux/pcm.h"
#include "flux/swipe_gate.h"
#include "slot/card_source.h"

namespace slot {

class SwipeListener {
 public:
  SwipeListener(int sampleRate, int channels);

  // One block of samples, interleaved as the input gives them. Returns the
  // swipe once one has ended and decodes.
  std::optional<SourcedSwipe> Hear(std::vector<float> samples);
  // CP437.
  const std::string& note() const { return note_; }

 private:
  void Restart();

  int sampleRate_;
  int channels_;
  std::unique_ptr<flux::SwipeGate> gate_;
  flux::Pcm heard_;
  std::string failure_;  // why the last swipe came to nothing (CP437)
  std::string note_;
};

// The input level as the note shows it: a bar of up to ten blocks and the
// peak in percent of full scale (CP437).
std::string LevelNote(double level);

}  // namespace slot
