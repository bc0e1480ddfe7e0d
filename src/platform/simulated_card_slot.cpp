/*
 * Plans each card pass ahead as lists of event times, then answers status reads by comparing those
 * times with a model clock. Claim starts a pass or begins waiting on the source, Tend polls the
 * source, and Release ends the pass and keeps what was written on the slot's own card. Reads and
 * data writes advance the clock by one tick each, while waits can move it further. The clock never
 * goes back, which the event counters rely on.
 */
#include "platform/simulated_card_slot.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <thread>

#include "flux/f2f_clock.h"

namespace platform {
namespace {

constexpr double kNsPerSecond = 1e9;
// The reader takes a transition closer than this share of the last cell
// length to the last cell start for a mid-cell one.
constexpr double kMidCellShare = 0.75;
// A swipe from a source reaches the head this long after it has come.
constexpr int64_t kSourcedArrivalNs = 1'000'000;
// While idle, the clocks are compared once per this many reads (five
// model milliseconds), and a nap lasts at most this long, so a key is seen soon.
constexpr int64_t kReadsPerClockCheck = 5000;
constexpr std::chrono::nanoseconds kLongestNap = std::chrono::milliseconds(10);

}  // namespace

double SwipeMotion::PositionAfter(double seconds) const {
  const double omega = 2 * std::numbers::pi / waverPeriodSeconds;
  return inchesPerSecond * (seconds + waverSign * waver / omega * (1 - std::cos(omega * seconds)));
}

// TimeAt uses this as the derivative of PositionAfter, so the two formulas must change together.
double SwipeMotion::SpeedAfter(double seconds) const {
  const double omega = 2 * std::numbers::pi / waverPeriodSeconds;
  return inchesPerSecond * (1 + waverSign * waver * std::sin(omega * seconds));
}

double SwipeMotion::PositionAt(int64_t ns) const {
  return PositionAfter(static_cast<double>(ns - arrivalNs) / kNsPerSecond);
}

double SwipeMotion::SpeedAt(int64_t ns) const { return SpeedAfter(static_cast<double>(ns - arrivalNs) / kNsPerSecond); }

// Inverts PositionAt. Negative positions work too, and PullCard uses them to place the pulse edges
// before the arrival.
int64_t SwipeMotion::TimeAt(double inches) const {
  // Newton's method on the position; the speed never drops below 85 % of
  // the mean, so it converges in a few steps.
  double t = inches / inchesPerSecond;
  for (int i = 0; i < 50; ++i) {
    const double step = (PositionAfter(t) - inches) / SpeedAfter(t);
    t -= step;
    if (std::abs(step) < 1e-12) break;
  }
  return arrivalNs + std::llround(t * kNsPerSecond);
}

std::vector<double> F2fTransitions(const std::vector<uint8_t>& cells, double bitsPerInch) {
  std::vector<double> transitions;
  for (size_t k = 0; k < cells.size(); ++k) {
    const double start = static_cast<double>(k) / bitsPerInch;
    if (start >= kStripeInches) break;
    transitions.push_back(start);
    const double middle = (static_cast<double>(k) + 0.5) / bitsPerInch;
    if (cells[k] == 1 && middle < kStripeInches) transitions.push_back(middle);
  }
  return transitions;
}

// In 5-bit coding ';' is 0x3B - 0x30 = 11, sent as 1 1 0 1 with parity 0, since three ones are
// already odd. The LRC is the XOR of the data bits alone; append gives it a parity bit of its own.
std::vector<uint8_t> IsoTrackCells(std::string_view text, int bitsPerChar) {
  const int dataBits = bitsPerChar - 1;
  const int offset = bitsPerChar == 5 ? 0x30 : 0x20;
  const unsigned mask = (1u << dataBits) - 1;
  std::vector<uint8_t> cells;
  auto append = [&](unsigned value) {
    for (int b = 0; b < dataBits; ++b) cells.push_back((value >> b) & 1);
    cells.push_back(std::popcount(value) % 2 == 0 ? 1 : 0);  // odd parity
  };
  unsigned lrc = 0;
  for (char c : text) {
    const unsigned value = (static_cast<unsigned>(static_cast<uint8_t>(c)) - offset) & mask;
    lrc ^= value;
    append(value);
  }
  append(lrc);
  return cells;
}

std::vector<uint8_t> DemoCardCells() {
  std::vector<uint8_t> cells(kDemoLeadingZeros, 0);
  const std::vector<uint8_t> track = IsoTrackCells(kDemoTrack, 5);
  cells.insert(cells.end(), track.begin(), track.end());
  // 3.375 inches at 75 bpi is 253.125, so the stripe holds 253 whole cells.
  cells.resize(static_cast<size_t>(kStripeInches * kDemoBitsPerInch), 0);
  return cells;
}

SimulatedCardSlot::SimulatedCardSlot(uint32_t seed, std::unique_ptr<CardSource> source)
    : random_(seed), track_(F2fTransitions(DemoCardCells(), kDemoBitsPerInch)), source_(std::move(source)) {}

// Samples the lines at the time before the tick. The two counters only move forward through the
// sorted event times, so each read continues where the last one stopped.
uint8_t SimulatedCardSlot::ReadStatus(uint16_t) {
  if (keepToWallClock_) NapWhenAhead();
  const int64_t t = now_;
  now_ += kTickNs;
  while (fluxPassed_ < fluxNs_.size() && fluxNs_[fluxPassed_] <= t) ++fluxPassed_;
  while (cellsPassed_ < reader_.size() && reader_[cellsPassed_].ns <= t) ++cellsPassed_;
  uint8_t status = 0;
  // The level flips at each transition, so it is high after an odd number of them.
  if (fluxPassed_ % 2 == 1) status |= kFluxLine;
  if (t >= pulseStartNs_ && t < pulseEndNs_) status |= kStartPulse;
  // Before the first decoded cell the clock rests high, so that cell's falling edge can be seen.
  if (cellsPassed_ == 0) {
    status |= kReaderClock;
  } else {
    const ReaderCell& cell = reader_[cellsPassed_ - 1];
    if (cell.value) status |= kReaderData;
    if (t >= cell.clockHighNs) status |= kReaderClock;
  }
  return status;
}

void SimulatedCardSlot::WriteData(uint16_t, uint8_t value) {
  // Only bit 0 drives the head.
  const uint8_t level = value & 1;
  if (swiping_) {
    const double x = motion_.PositionAt(now_);
    // The head writes from its first use on: what was on the stripe behind
    // that point is overwritten, changed levels or not.
    if (!writing_) {
      writing_ = true;
      writeFrom_ = std::max(0.0, x);
    }
    if (level != headLevel_ && x >= 0 && x < kStripeInches) written_.push_back(x);
  }
  // The level is also tracked outside a swipe, so the first write of a swipe counts as a
  // transition only if it differs from the last level.
  headLevel_ = level;
  now_ += kTickNs;
}

std::string SimulatedCardSlot::Describe(uint16_t) const {
  return source_ ? source_->Describe() : "Kartenslot-Simulator";
}

// Use must be announced before this call, because with a source it decides between a blank card
// and waiting for a swipe. A refusal returns before the swipe counts as started.
std::string SimulatedCardSlot::Claim(uint16_t, uint16_t) {
  writing_ = false;
  written_.clear();
  writeHandedOn_ = false;
  writeDone_ = false;
  if (!source_) {
    PullCard(track_);
  } else if (use_ == Use::kWrite) {
    PullCard({});  // a blank card takes what is written
  } else {
    std::string refusal = source_->StartListening();
    if (!refusal.empty()) return refusal;
    StartWaitingOnSource();
  }
  swiping_ = true;
  return {};
}

void SimulatedCardSlot::StartWaitingOnSource() {
  awaitingSwipe_ = true;
  // The end is unknown until the swipe comes; the maximum keeps SwipeInProgress true until then.
  swipeEndNs_ = std::numeric_limits<int64_t>::max();
  pulseStartNs_ = pulseEndNs_ = 0;
  fluxNs_.clear();
  reader_.clear();
  fluxPassed_ = 0;
  cellsPassed_ = 0;
  waitModelStartNs_ = now_;
  waitRealStart_ = std::chrono::steady_clock::now();
}

void SimulatedCardSlot::KeepUpWithRealTime() {
  const auto real = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                         waitRealStart_);
  // Ticks may already have carried the model past real time; the maximum keeps it from stepping
  // back.
  now_ = std::max(now_, waitModelStartNs_ + static_cast<int64_t>(real.count()));
}

// Times are drawn from the seeded generator, so changing the order of the draws changes the swipes
// a seed gives. Dividing the pass time by 1 to 2 fits that many wavers into the stripe.
void SimulatedCardSlot::PullCard(const std::vector<double>& track) {
  std::uniform_real_distribution<double> startDelay(0.1, 0.3);
  std::uniform_real_distribution<double> speed(16, 24);
  std::uniform_real_distribution<double> waverCycles(1, 2);
  std::bernoulli_distribution fasterFirst(0.5);
  motion_ = SwipeMotion{};
  motion_.inchesPerSecond = speed(random_);
  motion_.waverPeriodSeconds = kStripeInches / motion_.inchesPerSecond / waverCycles(random_);
  motion_.waverSign = fasterFirst(random_) ? 1 : -1;
  const double sensorToHead = kPulseInches + kPulseGapInches;
  motion_.arrivalNs =
      now_ + std::llround((startDelay(random_) + sensorToHead / motion_.inchesPerSecond) * kNsPerSecond);
  pulseStartNs_ = motion_.TimeAt(-sensorToHead);
  pulseEndNs_ = motion_.TimeAt(-kPulseGapInches);
  fluxNs_.clear();
  for (double x : track)
    if (x >= 0 && x < kStripeInches) fluxNs_.push_back(motion_.TimeAt(x));
  PlanReader();
  swipeEndNs_ = motion_.TimeAt(kStripeInches);
  // The last cell's clock can rise after the stripe has passed, so the swipe lasts until then.
  if (!reader_.empty()) swipeEndNs_ = std::max(swipeEndNs_, reader_.back().clockHighNs);
}

// Times count from the first flux change, which lands 1 ms from now: 2.5000 s and 2.5007 s become
// 1.0 ms and 1.7 ms. There is no start pulse, and an empty list leaves no flux.
void SimulatedCardSlot::PlayRecording(const std::vector<double>& times) {
  const int64_t arrivalNs = now_ + kSourcedArrivalNs;
  pulseStartNs_ = pulseEndNs_ = 0;
  fluxNs_.clear();
  for (double t : times) fluxNs_.push_back(arrivalNs + std::llround((t - times.front()) * kNsPerSecond));
  PlanReader();
  swipeEndNs_ = fluxNs_.empty() ? arrivalNs : fluxNs_.back() + kSourcedArrivalNs;
  if (!reader_.empty()) swipeEndNs_ = std::max(swipeEndNs_, reader_.back().clockHighNs);
}

void SimulatedCardSlot::PlanReader() {
  reader_.clear();
  fluxPassed_ = 0;
  cellsPassed_ = 0;
  // A self-clocking F2F decoder: the first interval is taken for a 0 cell
  // (tracks start with zeros), after that every transition well short of the
  // last cell length is a mid-cell one.
  if (fluxNs_.empty()) return;
  int64_t cellStart = fluxNs_.front();
  int64_t cellLength = 0;
  bool midCell = false;
  for (size_t i = 1; i < fluxNs_.size(); ++i) {
    const int64_t t = fluxNs_[i];
    const int64_t sinceStart = t - cellStart;
    // With transitions at 0, 700, 1050 and 1400 µs, the first interval gives a 0 cell of 700. At
    // 1050 only 350 have passed, less than 525, so it is mid-cell, and 1400 closes a 1. Each
    // closed cell sets the length for the next, which follows changes in speed.
    if (cellLength > 0 && sinceStart < kMidCellShare * static_cast<double>(cellLength)) {
      midCell = true;
      continue;
    }
    reader_.push_back({t, t + sinceStart / 2, static_cast<uint8_t>(midCell ? 1 : 0)});
    cellLength = sinceStart;
    cellStart = t;
    midCell = false;
  }
}

// Must be called repeatedly while a source is in use, since only here does an awaited swipe arrive
// or a write get polled. The clock catches up first, so a new swipe is planned from the present.
std::string_view SimulatedCardSlot::Tend() {
  if (!source_ || !swiping_) return {};
  if (awaitingSwipe_) {
    KeepUpWithRealTime();
    SourcedSwipe swipe = source_->Listen();
    if (swipe.kind != SourcedSwipe::Kind::kNone) {
      awaitingSwipe_ = false;
      if (swipe.kind == SourcedSwipe::Kind::kAlongStripe) {
        // Flux along the stripe is in inches and needs a simulated pull; the other kind already
        // carries its own timing in seconds.
        PullCard(swipe.flux);
      } else {
        PlayRecording(swipe.flux);
      }
    }
  } else if (writeHandedOn_ && !writeDone_) {
    KeepUpWithRealTime();
    writeDone_ = source_->PollWrite();
  }
  return source_->Note();
}

// The first call hands the written track to the source and later calls just report; Tend updates
// the answer.
bool SimulatedCardSlot::WriteDone() {
  if (!source_ || use_ != Use::kWrite || !swiping_) return true;
  if (!writeHandedOn_) {
    writeHandedOn_ = true;
    now_ = std::max(now_, swipeEndNs_);  // the card has left the head
    std::sort(written_.begin(), written_.end());
    const std::vector<uint8_t> cells = flux::CellsFromFlux(written_);
    const double span = written_.empty() ? 0 : written_.back() - written_.front();
    // The density is the cell count over the distance between first and last transition, or 0 when
    // there are fewer than two distinct positions.
    const double bitsPerInch = span > 0 ? static_cast<double>(cells.size()) / span : 0;
    // StartWrite returning false means there is nothing to wait for, so the write counts as done.
    writeDone_ = !source_->StartWrite(cells, bitsPerInch);
    waitModelStartNs_ = now_;
    waitRealStart_ = std::chrono::steady_clock::now();
  }
  return writeDone_;
}

void SimulatedCardSlot::Release() {
  if (source_ && swiping_ && (awaitingSwipe_ || (writeHandedOn_ && !writeDone_))) source_->Cancel();
  awaitingSwipe_ = false;
  if (!source_ && writing_ && writeFrom_ < kStripeInches) {
    // Transitions before the head's first use survive, and all written ones lie at or beyond it,
    // so appending keeps the track sorted. This must happen before written_ is cleared below.
    std::erase_if(track_, [&](double x) { return x >= writeFrom_; });
    track_.insert(track_.end(), written_.begin(), written_.end());
  }
  swiping_ = false;
  writing_ = false;
  written_.clear();
  fluxNs_.clear();
  reader_.clear();
  fluxPassed_ = 0;
  cellsPassed_ = 0;
  pulseStartNs_ = pulseEndNs_ = 0;
}

// The first idle read only notes both clocks. Later ones compare the time passed on each and sleep
// off the model's lead, 10 ms at most per check, so a large lead is spread over several naps.
void SimulatedCardSlot::NapWhenAhead() {
  // Waiting on a source is idle too: nothing moves until the swipe comes.
  if (swiping_ && !awaitingSwipe_ && now_ < swipeEndNs_) {
    idleStart_.reset();
    return;
  }
  if (!idleStart_) {
    idleStart_ = IdleStart{now_, std::chrono::steady_clock::now()};
    idleReads_ = 0;
    return;
  }
  if (++idleReads_ % kReadsPerClockCheck != 0) return;
  const auto wallPassed = std::chrono::steady_clock::now() - idleStart_->wall;
  const auto ahead = std::chrono::nanoseconds(now_ - idleStart_->ns) - wallPassed;
  if (ahead > std::chrono::nanoseconds::zero()) std::this_thread::sleep_for(std::min(ahead, kLongestNap));
}

// Jumps the model clock without sleeping; a deadline already past changes nothing.
void SimulatedCardSlot::WaitUntil(Nanos deadline) { now_ = std::max(now_, static_cast<int64_t>(deadline.count())); }

}  // namespace platform
