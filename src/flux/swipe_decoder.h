#pragma once
// A recording -> every swipe in it, as its recovered cells and flux changes, or
// why there is no card in it. Stereo recordings: the channel with the card,
// or the one named. Fed whole, or block by block for recordings of any
// length in bounded memory.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "flux/pcm.h"
#include "flux/recovered_swipe.h"
#include "flux/swipe_stream.h"

namespace flux {

enum class SwipeStatus { kDecoded, kNoCard, kNoSuchChannel };

struct SwipeResult {
  SwipeStatus status = SwipeStatus::kNoCard;
  std::string message;  // German, empty when decoded
  int channel = 0;      // counted from 1
  std::vector<RecoveredSwipe> swipes;  // every swipe, in time order
  size_t nonFiniteSamples = 0;         // taken as 0
};

inline constexpr const char* kNoCardMessage = "Keine Karte in der Aufnahme";

// Interleaved frames in; the swipes while listening, or the result when the
// recording has ended.
class RecordingDecoder {
 public:
  // channel: 0 chooses, 1.. names one (see ChannelError).
  RecordingDecoder(int sampleRate, int channels, int channel = 0);
  void Feed(std::span<const float> frames);
  // The swipes found since the last call, in time order, from the channel
  // whose swipes among them carry the most cells.
  std::vector<RecoveredSwipe> Take();
  // The recording has ended: the swipes not taken yet, chosen as Take does.
  SwipeResult Finish();

  // The German reason when the channel named is not in the recording.
  static std::string ChannelError(int channels, int channel);

 private:
  struct Choice {
    int channel = 0;  // counted from 1
    std::vector<RecoveredSwipe> swipes;
    size_t nonFiniteSamples = 0;
  };
  Choice TakeChoice();

  int channels_;
  int channel_;
  std::vector<SwipeStream> streams_;  // one per channel listened to
  std::vector<float> one_;
};

// channel: 0 chooses, 1.. names one.
SwipeResult DecodeSwipe(const Pcm& pcm, int channel = 0);

}  // namespace flux
