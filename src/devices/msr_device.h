#pragma once
// One track of an MSR605/MSR206-class reader-writer, raw: the cells on the
// stripe in swipe order, the device's leading zeros included. Commands that
// wait for a card (read, write, erase) are started and then polled, so the
// caller keeps serving its keyboard while the user swipes; every other
// command answers at once or within the answer time.

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "devices/msr_link.h"
#include "devices/msr_protocol.h"

namespace devices {

// How long the device has to answer a command that needs no card.
inline constexpr int kMsrAnswerTimeoutMs = 2000;

enum class MsrOutcomeKind {
  kPending,      // the device still waits for the card
  kDone,         // cells holds the track for a read
  kSwipeError,   // the card went too fast or too slow; the command is over
  kDeviceError,  // the device refused, answered garbage or went away
};

struct MsrOutcome {
  MsrOutcomeKind kind = MsrOutcomeKind::kPending;
  MsrCells cells;
};

class MsrDevice;

// Why a track number is none the device has (German, UTF-8); none when it is 1, 2 or 3.
std::optional<std::string> MsrTrackFailure(int track);

struct MsrOpening {
  std::unique_ptr<MsrDevice> device;
  std::string failure;  // why not, in German (UTF-8, for standard error)
};

class MsrDevice {
 public:
  // Takes the link for track 1, 2 or 3, resets the device and asks for the
  // communication test answer; name says which device in messages.
  static MsrOpening Open(std::unique_ptr<MsrLink> link, const std::string& name, int track);

  int track() const { return track_; }
  // The outcome of the last command as one line for the prompt (German, CP437).
  const std::string& StatusLine() const { return statusLine_; }

  std::optional<uint8_t> Model();
  std::optional<std::string> Firmware();

  // Sets 8 bits per character on every track, then asks for a raw read.
  bool StartRawRead();
  // Sets the track's density and 8 bits per character, then hands the cells
  // (at most 2040) to the device for the next card.
  bool StartRawWrite(std::span<const uint8_t> cells, MsrDensity density);
  // Clears the track of the next card.
  bool StartErase();
  // What became of the started command; never waits. With no command
  // started there is nothing to wait for: a device error.
  MsrOutcome Poll();
  // Gives up the started command: the device is reset and forgets it.
  void Cancel();

 private:
  enum class Waiting { kNothing, kRead, kStatus };
  MsrDevice(std::unique_ptr<MsrLink> link, int track) : link_(std::move(link)), track_(track) {}

  // Sends a command and waits for its whole answer; none (with the status
  // line set) when the device does not answer it, or not understandably.
  template <typename Parser>
  auto Ask(const MsrBytes& command, Parser parse) -> std::optional<decltype(parse(MsrBytes{}).value)>;
  bool SetBitsPerCharForRaw();
  bool StartWaitingForCard(const MsrBytes& command, Waiting waiting);
  MsrOutcome Finish(MsrOutcomeKind kind, std::string statusLine, MsrCells cells = {});

  std::unique_ptr<MsrLink> link_;
  int track_;
  Waiting waiting_ = Waiting::kNothing;
  MsrBytes answer_;
  std::string statusLine_;
};

}  // namespace devices
