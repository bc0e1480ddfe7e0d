#pragma once
// An MSR605/MSR206-class reader-writer, raw: the cells on the stripe in swipe
// order. A raw read starts at a track's first 1 cell (the device sends no
// leading zeros); a raw write gets the device's own leading zeros in front.
// Commands that wait for a card (read, write, erase) are started and then
// polled, so the caller keeps serving its keyboard while the user swipes;
// every other command answers at once or within the answer time. An answer
// that comes after its time is waited out before the next command, so one
// slow answer never shifts the conversation.

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "devices/msr_link.h"
#include "devices/msr_protocol.h"

namespace devices {

// How long the device has to answer a command that needs no card, and to
// answer the communication test after its reset, all tries together.
inline constexpr int kMsrAnswerTimeoutMs = 2000;
// The pause after a reset before the device takes commands again.
inline constexpr int kMsrResetPauseMs = 100;
// How late an answer that missed its time may still come: drivers retry a
// slow device's version query a second apart.
inline constexpr int kMsrLateAnswerMs = 1000;

// A card's length in cells at a density: 85.6 mm at 210 or 75 bits per inch.
// A written track is followed by zeros to there.
std::size_t MsrCardCells(MsrDensity density);

// The density of each track, index 0 is track 1; ISO: 210, 75, 210 bits per inch.
using MsrDensities = std::array<MsrDensity, kMsrTrackCount>;
inline constexpr MsrDensities kMsrIsoDensities{MsrDensity::k210Bpi, MsrDensity::k75Bpi, MsrDensity::k210Bpi};
// The cells to write on each track, index 0 is track 1; none leaves a track as it is.
using MsrTrackCells = std::array<std::optional<MsrCells>, kMsrTrackCount>;

// The leading zeros the device writes before a track unless told otherwise:
// 61 on tracks 1 and 3, 22 on track 2.
uint8_t MsrDefaultLeadingZeros(int track);
// A raw read's cells with the device's default leading zeros in front: the
// track as it lies on a card the device wrote.
MsrCells WithLeadingZeros(const MsrCells& cells, int track);

enum class MsrOutcomeKind {
  kPending,      // the device still waits for the card
  kDone,         // for a read, tracks holds what came
  kSwipeError,   // the card went too fast or too slow; the command is over
  kDeviceError,  // the device refused, answered garbage or went away
};

struct MsrOutcome {
  MsrOutcomeKind kind = MsrOutcomeKind::kPending;
  std::array<MsrCells, kMsrTrackCount> tracks;  // a read's cells, index 0 is track 1
  bool readError = false;                       // the device reported a read error, yet sent data

  const MsrCells& Track(int track) const { return tracks[track - 1]; }
};

class MsrDevice;

struct MsrOpening {
  std::unique_ptr<MsrDevice> device;
  std::string failure;  // why not, in German (UTF-8, for standard error)
};

// Why a track number is none the device has (German, UTF-8); none when it is 1, 2 or 3.
std::optional<std::string> MsrTrackFailure(int track);

class MsrDevice {
 public:
  // Takes the link for track 1, 2 or 3, resets the device, pauses, and asks
  // for the communication test answer until it comes or the answer time is
  // over; name says which device in messages.
  static MsrOpening Open(std::unique_ptr<MsrLink> link, const std::string& name, int track,
                         MsrCoercivity coercivity = MsrCoercivity::kHigh);

  int track() const { return track_; }
  // Whether the line to the device went dead.
  bool LinkLost() const { return failure_ == Failure::kLost; }
  // The outcome of the last command as one line for the prompt (German, CP437).
  const std::string& StatusLine() const { return statusLine_; }

  std::optional<uint8_t> Model();
  std::optional<std::string> Firmware();
  // The coercivity the device is set to now, as it says.
  std::optional<MsrCoercivity> Coercivity();

  // The densities later reads and writes set first; until this is called a
  // read leaves the device's density alone.
  void SetDensities(const MsrDensities& densities) {
    densities_ = densities;
    densitiesChosen_ = true;
  }

  // Sets the densities chosen and 8 bits per character on every track, then
  // asks for a raw read.
  bool StartRawRead();
  // Sets the track's density, the coercivity and 8 bits per character, then
  // hands the cells to the device for the next card: those from the first 1
  // on (at most 2040), with the leading zeros before it as the device's own.
  bool StartRawWrite(std::span<const uint8_t> cells, MsrDensity density);
  // The same for several tracks at once, at the densities chosen. Tracks 1
  // and 3 share one count of the device's own zeros: the track with more
  // keeps its extra zeros as cells.
  bool StartRawWrite(const MsrTrackCells& tracks);
  // Sets the coercivity, then clears the track of the next card.
  bool StartErase();
  // The same for the tracks chosen (index 0 is track 1).
  bool StartErase(const std::array<bool, kMsrTrackCount>& tracks);
  // What became of the started command; never waits. With no command
  // started there is nothing to wait for: a device error.
  MsrOutcome Poll();
  // Gives up the started command: the device is reset and forgets it.
  void Cancel();

 private:
  enum class Waiting { kNothing, kRead, kStatus };
  enum class Failure { kNone, kSilent, kGarbled, kLost };
  MsrDevice(std::unique_ptr<MsrLink> link, int track, MsrCoercivity coercivity)
      : link_(std::move(link)), track_(track), coercivity_(coercivity) {}

  // Sends a command and waits at most timeoutMs for its whole answer; none
  // (with the status line and failure set) when the device does not answer
  // it, or not understandably. Noise before an answer is skipped.
  template <typename Parser>
  auto Ask(const MsrBytes& command, Parser parse, int timeoutMs = kMsrAnswerTimeoutMs)
      -> std::optional<decltype(parse(MsrBytes{}).value)>;
  // Waits out an answer that missed its time, drops what came, then sends.
  bool SendCommand(const MsrBytes& command);
  // Reset, pause, and the communication test until it is answered.
  bool Greet();
  bool PauseAfterReset();
  // Asks for an answer of ESC 0 (with the failing status on the status line).
  bool AskOk(const MsrBytes& command);
  bool SetBitsPerCharForRaw();
  bool SetCoercivity();
  bool StartRawWrite(const MsrTrackCells& tracks, const MsrDensities& densities);
  bool SetDensity(int track, MsrDensity density);
  bool StartWaitingForCard(const MsrBytes& command, Waiting waiting);
  // The status line for a failed write or erase: a device at low coercivity
  // may have met a high-coercivity card.
  std::string WriteErrorLine();
  MsrOutcome Finish(MsrOutcome outcome, std::string statusLine);
  void Fail(Failure failure);

  std::unique_ptr<MsrLink> link_;
  int track_;
  MsrCoercivity coercivity_;
  MsrDensities densities_ = kMsrIsoDensities;
  bool densitiesChosen_ = false;
  // Until when an answer that missed its time may still arrive.
  std::chrono::steady_clock::time_point lateUntil_{};
  Waiting waiting_ = Waiting::kNothing;
  MsrBytes answer_;
  Failure failure_ = Failure::kNone;
  std::string statusLine_;
};

}  // namespace devices
