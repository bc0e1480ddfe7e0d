#pragma once
// A sound-card input as the slot's card source: a read starts listening, the
// swipe gate tells when a swipe has begun and when 200 ms of silence have
// ended it, and the decoded flux changes are played at the heard timing.
// While it listens, the note shows the input level. A live input cannot be
// written.

#include <memory>
#include <string>
#include <vector>

#include "flux/pcm.h"
#include "flux/swipe_gate.h"
#include "platform/alsa_capture.h"
#include "platform/card_source.h"

namespace platform {

class LiveSwipeSource;

struct LiveSwipeOpening {
  std::unique_ptr<LiveSwipeSource> source;
  std::string failure;  // why not, in German (UTF-8, for standard error)
};

class LiveSwipeSource : public CardSource {
 public:
  static LiveSwipeOpening Open(const std::string& device);

  std::string Describe() const override;
  // Opens the device afresh, so that nothing heard before the read counts.
  std::string StartListening() override;
  // Takes one block of input (a hundredth of a second).
  SourcedSwipe Listen() override;
  bool StartWrite(const std::vector<uint8_t>& cells, double bitsPerInch) override;
  bool PollWrite() override { return true; }
  void Cancel() override { capture_.reset(); }
  const std::string& Note() const override { return note_; }

 private:
  LiveSwipeSource(std::string device, std::unique_ptr<AlsaCapture> capture)
      : device_(std::move(device)), capture_(std::move(capture)) {}
  void Restart();

  std::string device_;
  std::unique_ptr<AlsaCapture> capture_;
  std::unique_ptr<flux::SwipeGate> gate_;
  flux::Pcm heard_;
  std::string failure_;  // why the last swipe came to nothing (CP437)
  std::string note_;
};

// The input level as the note shows it: a bar of up to ten blocks and the
// peak in percent of full scale (CP437).
std::string LevelNote(double level);

}  // namespace platform
