#pragma once
// A card slot in software, answering wherever no real parallel port is: one
// magnetic track as flux transitions on a 3.375-inch stripe, pulled past the
// head once per hardware command at a speed that wavers during the pass. It
// plays a clock-and-data reader, the raw flux line, the writer's start-pulse
// sensor and the write head. Everything runs in model time: a status read
// takes one tick, whatever the machine.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/card_source.h"
#include "port/parallel_port.h"

namespace platform {

inline constexpr double kStripeInches = 3.375;

// Status bits the slot drives.
inline constexpr uint8_t kReaderData = 0x80;   // the decoded cell's value
inline constexpr uint8_t kReaderClock = 0x40;  // falls once per decoded cell
inline constexpr uint8_t kStartPulse = 0x20;   // the writer's start-pulse sensor
inline constexpr uint8_t kFluxLine = 0x10;     // the head's raw flux level

// Model time of one status read or data write, and of one pass of the
// write's empty counting loop.
inline constexpr int64_t kTickNs = 1000;
inline constexpr int64_t kDelayPassNs = 500;
// The start-pulse sensor sees the first this-many inches of the card; the
// pulse ends just before the card reaches the head, while the reader is
// still quiet, so the write begins on the card's leading edge.
inline constexpr double kPulseInches = 0.14;
inline constexpr double kPulseGapInches = 0.005;

// One pass of the card: mean speed, and a sinusoidal waver of +-waver about it.
struct SwipeMotion {
  int64_t arrivalNs = 0;  // the card's leading edge reaches the head
  double inchesPerSecond = 20;
  double waver = 0.15;
  double waverPeriodSeconds = 0.1;
  double waverSign = 1;  // +1: faster first, -1: slower first

  // How far the card has passed the head at time t (negative before it arrives).
  double PositionAt(int64_t ns) const;
  double SpeedAt(int64_t ns) const;
  // When the head is at this position of the card.
  int64_t TimeAt(double inches) const;

 private:
  // The same, seconds after the arrival.
  double PositionAfter(double seconds) const;
  double SpeedAfter(double seconds) const;
};

// F2F: a transition at the start of every cell, another mid-cell for a 1.
// Cells are 1/bitsPerInch long, from the stripe's start.
std::vector<double> F2fTransitions(const std::vector<uint8_t>& cells, double bitsPerInch);

// The cells of an ISO/IEC 7811 character string (5-bit numeric or 7-bit
// alphanumeric coding, data bits LSB first, odd parity), its LRC character
// appended.
std::vector<uint8_t> IsoTrackCells(std::string_view text, int bitsPerChar);

// The card the slot holds at first: track 2 at 75 bpi, leading zeros, the
// characters, the LRC, zeros to the end of the stripe.
std::vector<uint8_t> DemoCardCells();
inline constexpr double kDemoBitsPerInch = 75;
inline constexpr int kDemoLeadingZeros = 22;
inline constexpr const char* kDemoTrack = ";4111111111111111=2912101123400001?";

// Without a source the slot holds its own card: the demo card at first, then
// whatever is written to it. With one, a read waits for the source's swipe
// and a write is passed on to it; the slot's own card stays as it is.
class SimulatedCardSlot : public port::ParallelPort {
 public:
  explicit SimulatedCardSlot(uint32_t seed = 1, std::unique_ptr<CardSource> source = nullptr);

  uint8_t ReadStatus(uint16_t statusPort) override;
  void WriteData(uint16_t dataPort, uint8_t value) override;
  std::string Describe(uint16_t dataPort) const override;
  // Starts one swipe: the card reaches the pulse sensor within a few tenths
  // of a second, at a speed of 16 to 24 inches per second.
  std::string Claim(uint16_t dataPort, uint16_t statusPort) override;
  // Level changes written during the swipe become the card's track.
  void Release() override;
  void Announce(Use use) override { use_ = use; }
  std::string_view Tend() override;
  bool WriteDone() override;
  Nanos Now() override { return Nanos(now_); }
  PassTime DelayPassTime(PassTime) override { return PassTime(kDelayPassNs); }
  void WaitUntil(Nanos deadline) override;

  // The track as flux-transition positions, inches from the leading edge.
  const std::vector<double>& track() const { return track_; }
  void InsertCard(std::vector<double> transitions) { track_ = std::move(transitions); }
  // A swipe was started and the card has not yet left the head, or the
  // source it was written for has not yet taken it.
  bool SwipeInProgress() const { return swiping_ && (now_ < swipeEndNs_ || (writeHandedOn_ && !writeDone_)); }
  const SwipeMotion& swipe() const { return motion_; }

  // Keeps the slot's clock from running ahead of the wall clock while no card
  // moves: status reads then sleep in small slices, so waiting for a key costs
  // next to nothing. A swipe reads as fast as ever. For the program; tests
  // drive the slot at full speed.
  void KeepToWallClock() { keepToWallClock_ = true; }

 private:
  struct ReaderCell {
    int64_t ns;           // decoded: data set, clock falls
    int64_t clockHighNs;  // clock rises again
    uint8_t value;
  };
  // One swipe of a card with this track, pulled at a hand's wavering speed.
  void PullCard(const std::vector<double>& track);
  // One swipe played at its recorded flux times (seconds).
  void PlayRecording(const std::vector<double>& times);
  void PlanReader();
  // While the slot waits on its source, model time keeps up with real time,
  // so that time limits mean what they say.
  void KeepUpWithRealTime();
  void StartWaitingOnSource();
  void NapWhenAhead();

  std::mt19937 random_;
  std::vector<double> track_;
  int64_t now_ = 0;
  bool swiping_ = false;
  SwipeMotion motion_;
  int64_t swipeEndNs_ = 0;
  int64_t pulseStartNs_ = 0;
  int64_t pulseEndNs_ = 0;
  std::vector<int64_t> fluxNs_;
  std::vector<ReaderCell> reader_;
  size_t fluxPassed_ = 0;
  size_t cellsPassed_ = 0;
  uint8_t headLevel_ = 0;
  bool writing_ = false;
  double writeFrom_ = 0;
  std::vector<double> written_;

  std::unique_ptr<CardSource> source_;
  Use use_ = Use::kRead;
  bool awaitingSwipe_ = false;
  bool writeHandedOn_ = false;
  bool writeDone_ = false;
  int64_t waitModelStartNs_ = 0;
  std::chrono::steady_clock::time_point waitRealStart_;
  bool keepToWallClock_ = false;
  // Where the clocks stood when the slot fell idle; reads since then.
  struct IdleStart {
    int64_t ns;
    std::chrono::steady_clock::time_point wall;
  };
  std::optional<IdleStart> idleStart_;
  int64_t idleReads_ = 0;
};

}  // namespace platform
