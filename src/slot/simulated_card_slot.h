#pragma once
// A card slot in software, answering wherever no real parallel port is: one
// magnetic track as flux transitions on a stripe, pulled past the head once
// per hardware command at a speed that wavers during the pass. It plays a
// clock-and-data reader chip, the raw flux line, the writer's start-pulse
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

#include "port/parallel_port.h"
#include "port/port_clock.h"
#include "slot/card_handover.h"
#include "slot/card_source.h"
#include "slot/reader_chip.h"
#include "slot/stripe.h"
#include "slot/swipe_motion.h"

namespace slot {

// Status bits the slot drives besides the reader chip's.
inline constexpr uint8_t kStartPulse = 0x20;  // the writer's start-pulse sensor
inline constexpr uint8_t kFluxLine = 0x10;    // the head's raw flux level

// Model time of one status read or data write, and of one pass of the
// write's empty counting loop.
inline constexpr int64_t kTickNs = 1000;
inline constexpr int64_t kDelayPassNs = 500;
// The start-pulse sensor sees the first this-many inches of the card; the
// pulse ends just before the card reaches the head, while the reader is
// still quiet, so the write begins on the card's leading edge.
inline constexpr double kPulseInches = 0.14;
inline constexpr double kPulseGapInches = 0.005;

// Without a source the slot holds its own card: the demo card at first, then
// whatever is written to it. With one, a read waits for the source's swipe
// and a write is passed on to it; the slot's own card stays as it is.
class SimulatedCardSlot : public port::ParallelPort, public port::PortClock, public CardHandover {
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
  // Model time: the write's counting loop has a speed of its own.
  Nanos Now() override { return Nanos(now_); }
  PassTime DelayPassTime(PassTime) override { return PassTime(kDelayPassNs); }
  void WaitUntil(Nanos deadline) override;

  void Announce(Use use) override { use_ = use; }
  std::string_view Tend() override;
  bool WriteDone() override;

  // The card's track as flux-transition positions, inches from the leading edge.
  const std::vector<double>& track() const { return card_.flux; }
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
  // The slot's own card: its flux on the stripe and the cells they carry.
  struct Card {
    std::vector<double> flux;
    std::vector<uint8_t> cells;
  };
  // One swipe of a card with this flux and these cells along its stripe,
  // pulled at a hand's wavering speed.
  void PullCard(const std::vector<double>& flux, const std::vector<uint8_t>& cells);
  // One swipe played at its recorded flux times (seconds).
  void PlayRecording(const std::vector<double>& times, const std::vector<uint8_t>& cells);
  void PlaySourced(const SourcedSwipe& sourced);
  // While the slot waits on its source, model time keeps up with real time,
  // so that time limits mean what they say.
  void KeepUpWithRealTime();
  void StartWaitingOnSource();
  void NapWhenAhead();

  std::mt19937 random_;
  Card card_;
  int64_t now_ = 0;
  bool swiping_ = false;
  SwipeMotion motion_;
  int64_t swipeEndNs_ = 0;
  int64_t pulseStartNs_ = 0;
  int64_t pulseEndNs_ = 0;
  std::vector<int64_t> fluxNs_;
  size_t fluxPassed_ = 0;
  ReaderChip chip_;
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

}  // namespace slot
