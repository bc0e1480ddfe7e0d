#include "slot/simulated_card_slot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "flux/f2f_clock.h"
#include "flux/swipe_synthesiser.h"
#include "slot/demo_card.h"

namespace slot {
namespace {

constexpr double kNsPerSecond = 1e9;
// A swipe from a source reaches the head this long after it has come.
constexpr int64_t kSourcedArrivalNs = 1'000'000;
// While idle, the clocks are compared once per this many reads (five
// model milliseconds), and a nap lasts at most this long, so a key is seen soon.
constexpr int64_t kReadsPerClockCheck = 5000;
constexpr std::chrono::nanoseconds kLongestNap = std::chrono::milliseconds(10);

// Where each of n cells ends when they fill the span from `from` to `to`
// evenly: the chip's cells pass at the swipe's mean pace.
template <class TimeAt>
std::vector<int64_t> CellEnds(size_t n, double from, double to, TimeAt timeAt) {
  std::vector<int64_t> ends;
  ends.reserve(n);
  // With n = 4, from 0 to 2, the ends lie at 0.5, 1, 1.5 and 2 before timeAt turns them into
  // times.
  for (size_t k = 0; k < n; ++k)
    ends.push_back(timeAt(from + (to - from) * static_cast<double>(k + 1) / static_cast<double>(n)));
  return ends;
}

}  // namespace

SimulatedCardSlot::SimulatedCardSlot(uint32_t seed, std::unique_ptr<CardSource> source)
    : random_(seed), source_(std::move(source)) {
  card_.cells = DemoCardCells();
  card_.flux = flux::F2fFlux(card_.cells, 1 / kDemoBitsPerInch);
}

uint8_t SimulatedCardSlot::ReadStatus(uint16_t) {
  if (keepToWallClock_) NapWhenAhead();
  // The lines are those at the start of the tick; the read's own time counts only for the next
  // call.
  const int64_t t = now_;
  now_ += kTickNs;
  while (fluxPassed_ < fluxNs_.size() && fluxNs_[fluxPassed_] <= t) ++fluxPassed_;
  uint8_t status = 0;
  // Each flux change flips the level, so an odd number passed means high.
  if (fluxPassed_ % 2 == 1) status |= kFluxLine;
  if (t >= pulseStartNs_ && t < pulseEndNs_) status |= kStartPulse;
  return status | chip_.LinesAt(t);
}

void SimulatedCardSlot::WriteData(uint16_t, uint8_t value) {
  const uint8_t level = value & 1;
  if (swiping_) {
    const double x = motion_.PositionAt(now_);
    // The head writes from its first use on: what was on the stripe behind
    // that point is overwritten, changed levels or not.
    if (!writing_) {
      writing_ = true;
      writeFrom_ = std::max(0.0, x);
    }
    // Only a change of level leaves a flux change on the stripe; repeating a level just takes
    // time. Changes before the leading edge or past the end miss the card.
    if (level != headLevel_ && x >= 0 && x < kStripeInches) written_.push_back(x);
  }
  // Kept outside swipes too, so the first write of a swipe is compared with the level the head
  // really had.
  headLevel_ = level;
  now_ += kTickNs;
}

std::string SimulatedCardSlot::Describe(uint16_t) const {
  return source_ ? source_->Describe() : "Kartenslot-Simulator";
}

std::string SimulatedCardSlot::Claim(uint16_t, uint16_t) {
  writing_ = false;
  written_.clear();
  writeHandedOn_ = false;
  writeDone_ = false;
  if (!source_) {
    PullCard(card_.flux, card_.cells);
  } else if (use_ == Use::kWrite) {
    PullCard({}, {});  // a blank card takes what is written
  } else {
    std::string refusal = source_->StartListening();
    // A refusal returns before swiping_ is set, so no swipe counts as started.
    if (!refusal.empty()) return refusal;
    StartWaitingOnSource();
  }
  swiping_ = true;
  return {};
}

void SimulatedCardSlot::StartWaitingOnSource() {
  awaitingSwipe_ = true;
  // With no end known yet, the largest time keeps SwipeInProgress true until the source's swipe is
  // played.
  swipeEndNs_ = std::numeric_limits<int64_t>::max();
  pulseStartNs_ = pulseEndNs_ = 0;
  fluxNs_.clear();
  fluxPassed_ = 0;
  chip_.Clear();
  waitModelStartNs_ = now_;
  waitRealStart_ = std::chrono::steady_clock::now();
}

void SimulatedCardSlot::KeepUpWithRealTime() {
  const auto real = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                         waitRealStart_);
  // Status reads may already have run model time past real time; the maximum keeps it from going
  // back, which the chip and the flux counter rely on.
  now_ = std::max(now_, waitModelStartNs_ + static_cast<int64_t>(real.count()));
}

void SimulatedCardSlot::PullCard(const std::vector<double>& flux, const std::vector<uint8_t>& cells) {
  std::uniform_real_distribution<double> startDelay(0.1, 0.3);
  std::uniform_real_distribution<double> speed(16, 24);
  std::uniform_real_distribution<double> waverCycles(1, 2);
  std::bernoulli_distribution fasterFirst(0.5);
  motion_ = SwipeMotion{};
  motion_.inchesPerSecond = speed(random_);
  // The waver goes through one to two cycles per pass: at 20 inches per second the stripe takes
  // about 0.169 s, so the period lies between about 0.084 and 0.169 s.
  motion_.waverPeriodSeconds = kStripeInches / motion_.inchesPerSecond / waverCycles(random_);
  motion_.waverSign = fasterFirst(random_) ? 1 : -1;
  const double sensorToHead = kPulseInches + kPulseGapInches;
  // The random delay runs until the sensor sees the card; the 0.145 inches from there to the head
  // add 7.25 ms at 20 inches per second.
  motion_.arrivalNs =
      now_ + std::llround((startDelay(random_) + sensorToHead / motion_.inchesPerSecond) * kNsPerSecond);
  // Negative positions are times before the leading edge reaches the head.
  pulseStartNs_ = motion_.TimeAt(-sensorToHead);
  pulseEndNs_ = motion_.TimeAt(-kPulseGapInches);
  fluxNs_.clear();
  fluxPassed_ = 0;
  for (double x : flux) fluxNs_.push_back(motion_.TimeAt(x));
  swipeEndNs_ = motion_.TimeAt(kStripeInches);
  chip_.Clear();
  // A blank card still has its start pulse and its end time, but gives the chip no cells. The
  // return also keeps front and back off an empty vector.
  if (flux.empty()) return;
  auto timeAt = [this](double x) { return motion_.TimeAt(x); };
  chip_.Load(cells, CellEnds(cells.size(), flux.front(), flux.back(), timeAt), timeAt(flux.front()));
  // The chip's clock rises half a cell after the last cell, which can be later than the stripe's
  // end.
  swipeEndNs_ = std::max({swipeEndNs_, fluxNs_.back(), chip_.quietNs()});
}

void SimulatedCardSlot::PlayRecording(const std::vector<double>& times, const std::vector<uint8_t>& cells) {
  const int64_t arrivalNs = now_ + kSourcedArrivalNs;
  pulseStartNs_ = pulseEndNs_ = 0;
  fluxNs_.clear();
  fluxPassed_ = 0;
  // Times count from the first flux change, so a recording whose swipe starts at 12.5 s still
  // arrives right after now_.
  for (double t : times) fluxNs_.push_back(arrivalNs + std::llround((t - times.front()) * kNsPerSecond));
  swipeEndNs_ = fluxNs_.empty() ? arrivalNs : fluxNs_.back() + kSourcedArrivalNs;
  chip_.Clear();
  if (fluxNs_.empty()) return;
  auto timeAt = [](double ns) { return std::llround(ns); };
  const auto from = static_cast<double>(fluxNs_.front());
  const auto to = static_cast<double>(fluxNs_.back());
  chip_.Load(cells, CellEnds(cells.size(), from, to, timeAt), fluxNs_.front());
  swipeEndNs_ = std::max(swipeEndNs_, chip_.quietNs());
}

void SimulatedCardSlot::PlaySourced(const SourcedSwipe& sourced) {
  const std::vector<uint8_t> cells = sourced.swipe.Values();
  if (!sourced.swipe.fluxTimes.empty()) {
    PlayRecording(sourced.swipe.fluxTimes, cells);
  } else if (sourced.bitsPerInch > 0) {
    PullCard(flux::F2fFlux(cells, 1 / sourced.bitsPerInch), cells);
  } else {
    PullCard({}, {});
  }
}

std::string_view SimulatedCardSlot::Tend() {
  if (!source_ || !swiping_) return {};
  if (awaitingSwipe_) {
    KeepUpWithRealTime();
    if (std::optional<SourcedSwipe> swipe = source_->Listen()) {
      awaitingSwipe_ = false;
      PlaySourced(*swipe);
    }
  } else if (writeHandedOn_ && !writeDone_) {
    KeepUpWithRealTime();
    writeDone_ = source_->PollWrite();
  }
  return source_->Note();
}

bool SimulatedCardSlot::WriteDone() {
  if (!source_ || use_ != Use::kWrite || !swiping_) return true;
  // The first call hands the write on; later calls only report what Tend has found since.
  if (!writeHandedOn_) {
    writeHandedOn_ = true;
    now_ = std::max(now_, swipeEndNs_);  // the card has left the head
    std::sort(written_.begin(), written_.end());
    const std::vector<uint8_t> cells = flux::CellsFromFlux(written_);
    const double span = written_.empty() ? 0 : written_.back() - written_.front();
    // 150 cells between first and last flux change 2 inches apart give 75 bpi; with fewer than two
    // changes there is no span, and 0 avoids the division.
    const double bitsPerInch = span > 0 ? static_cast<double>(cells.size()) / span : 0;
    // A refused write counts as done, since there is nothing left to wait for.
    writeDone_ = !source_->StartWrite(cells, bitsPerInch);
    // Restarts the pair of clocks KeepUpWithRealTime compares, so the wait for the source counts
    // from the hand-over.
    waitModelStartNs_ = now_;
    waitRealStart_ = std::chrono::steady_clock::now();
  }
  return writeDone_;
}

void SimulatedCardSlot::Release() {
  if (source_ && swiping_ && (awaitingSwipe_ || (writeHandedOn_ && !writeDone_))) source_->Cancel();
  awaitingSwipe_ = false;
  if (!source_ && writing_ && writeFrom_ < kStripeInches) {
    // The head overwrites from its first use to the stripe's end: with writeFrom_ at 0.5, an old
    // change at 0.2 stays and one at 0.7 goes. The new positions all lie at or after writeFrom_,
    // so appending them keeps the track in order.
    std::erase_if(card_.flux, [&](double x) { return x >= writeFrom_; });
    card_.flux.insert(card_.flux.end(), written_.begin(), written_.end());
    card_.cells = flux::CellsFromFlux(card_.flux);
  }
  swiping_ = false;
  writing_ = false;
  written_.clear();
  fluxNs_.clear();
  fluxPassed_ = 0;
  chip_.Clear();
  pulseStartNs_ = pulseEndNs_ = 0;
}

void SimulatedCardSlot::NapWhenAhead() {
  // Waiting on a source is idle too: nothing moves until the swipe comes.
  if (swiping_ && !awaitingSwipe_ && now_ < swipeEndNs_) {
    // A moving card ends the idle spell; the next one measures from fresh clock readings, so the
    // swipe's own pace does not count.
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
  // If the model has gone 5 ms since the spell began and the wall clock 1 ms, the slot is 4 ms
  // ahead and naps that long.
  const auto ahead = std::chrono::nanoseconds(now_ - idleStart_->ns) - wallPassed;
  if (ahead > std::chrono::nanoseconds::zero()) std::this_thread::sleep_for(std::min(ahead, kLongestNap));
}

// Jumps model time forward without sleeping; a deadline already past changes nothing.
void SimulatedCardSlot::WaitUntil(Nanos deadline) { now_ = std::max(now_, static_cast<int64_t>(deadline.count())); }

}  // namespace slot
