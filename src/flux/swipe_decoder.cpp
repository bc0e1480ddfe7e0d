/*
 * Splits interleaved frames into one SwipeStream per channel listened to, then keeps the swipes of
 * a single channel. Feed pushes samples in, Take drains what is ready, and Finish closes the
 * streams before the last drain, so its result lacks swipes already taken. DecodeSwipe checks the
 * channel, then runs this path once over a whole recording.
 */
#include "flux/swipe_decoder.h"

namespace flux {

namespace {

size_t CellCount(const std::vector<RecoveredSwipe>& swipes) {
  size_t n = 0;
  for (const RecoveredSwipe& s : swipes) n += s.cells.size();
  return n;
}

}  // namespace

std::string RecordingDecoder::ChannelError(int channels, int channel) {
  if (channel < 0 || channel > channels) return "Die Aufnahme hat keinen Kanal " + std::to_string(channel);
  return {};
}

RecordingDecoder::RecordingDecoder(int sampleRate, int channels, int channel)
    : channels_(std::max(1, channels)), channel_(channel) {
  // A named channel needs one stream only; with 0 each channel gets its own.
  const int listened = channel_ > 0 ? 1 : channels_;
  for (int c = 0; c < listened; ++c) streams_.emplace_back(sampleRate);
}

void RecordingDecoder::Feed(std::span<const float> frames) {
  if (channels_ == 1) {
    streams_.front().Feed(frames);
    return;
  }
  const size_t count = frames.size() / static_cast<size_t>(channels_);
  for (size_t s = 0; s < streams_.size(); ++s) {
    // Named channels count from 1, samples within a frame from 0: in stereo, channel 2 reads
    // frames[1], frames[3] and so on.
    const size_t c = channel_ > 0 ? static_cast<size_t>(channel_ - 1) : s;
    one_.resize(count);
    for (size_t i = 0; i < count; ++i) one_[i] = frames[i * static_cast<size_t>(channels_) + c];
    streams_[s].Feed(one_);
  }
}

RecordingDecoder::Choice RecordingDecoder::TakeChoice() {
  Choice choice;
  for (size_t s = 0; s < streams_.size(); ++s) {
    // Every stream is drained, so the losing channels' swipes are dropped for good.
    std::vector<RecoveredSwipe> swipes = streams_[s].Take();
    // The first stream always fills the choice, which sets a channel even without swipes; on equal
    // counts the lower channel stays.
    if (s == 0 || CellCount(swipes) > CellCount(choice.swipes)) {
      choice.channel = channel_ > 0 ? channel_ : static_cast<int>(s) + 1;
      choice.swipes = std::move(swipes);
      choice.nonFiniteSamples = streams_[s].NonFiniteSamples();
    }
  }
  return choice;
}

std::vector<RecoveredSwipe> RecordingDecoder::Take() { return TakeChoice().swipes; }

SwipeResult RecordingDecoder::Finish() {
  for (SwipeStream& stream : streams_) stream.Finish();
  Choice choice = TakeChoice();
  SwipeResult result;
  result.channel = choice.channel;
  result.swipes = std::move(choice.swipes);
  result.nonFiniteSamples = choice.nonFiniteSamples;
  if (result.swipes.empty()) {
    result.status = SwipeStatus::kNoCard;
    result.message = kNoCardMessage;
    return result;
  }
  result.status = SwipeStatus::kDecoded;
  return result;
}

SwipeResult DecodeSwipe(const Pcm& pcm, int channel) {
  const std::string error = RecordingDecoder::ChannelError(pcm.channels, channel);
  if (!error.empty()) {
    SwipeResult result;
    result.status = SwipeStatus::kNoSuchChannel;
    result.message = error;
    return result;
  }
  RecordingDecoder decoder(pcm.sampleRate, pcm.channels, channel);
  decoder.Feed(pcm.samples);
  return decoder.Finish();
}

}  // namespace flux
