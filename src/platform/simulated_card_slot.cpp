#include "platform/simulated_card_slot.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr double kNsPerSecond = 1e9;
// The reader takes a transition closer than this share of the last cell
// length to the last cell start for a mid-cell one.
constexpr double kMidCellShare = 0.75;

}  // namespace

double SwipeMotion::PositionAfter(double seconds) const {
  const double omega = 2 * std::numbers::pi / waverPeriodSeconds;
  return inchesPerSecond * (seconds + waverSign * waver / omega * (1 - std::cos(omega * seconds)));
}

double SwipeMotion::SpeedAfter(double seconds) const {
  const double omega = 2 * std::numbers::pi / waverPeriodSeconds;
  return inchesPerSecond * (1 + waverSign * waver * std::sin(omega * seconds));
}

double SwipeMotion::PositionAt(int64_t ns) const {
  return PositionAfter(static_cast<double>(ns - arrivalNs) / kNsPerSecond);
}

double SwipeMotion::SpeedAt(int64_t ns) const { return SpeedAfter(static_cast<double>(ns - arrivalNs) / kNsPerSecond); }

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
  cells.resize(static_cast<size_t>(kStripeInches * kDemoBitsPerInch), 0);
  return cells;
}

SimulatedCardSlot::SimulatedCardSlot(uint32_t seed)
    : random_(seed), track_(F2fTransitions(DemoCardCells(), kDemoBitsPerInch)) {}

uint8_t SimulatedCardSlot::ReadStatus(uint16_t) {
  const int64_t t = now_;
  now_ += kTickNs;
  while (fluxPassed_ < fluxNs_.size() && fluxNs_[fluxPassed_] <= t) ++fluxPassed_;
  while (cellsPassed_ < reader_.size() && reader_[cellsPassed_].ns <= t) ++cellsPassed_;
  uint8_t status = 0;
  if (fluxPassed_ % 2 == 1) status |= kFluxLine;
  if (t >= pulseStartNs_ && t < pulseEndNs_) status |= kStartPulse;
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
  headLevel_ = level;
  now_ += kTickNs;
}

std::string SimulatedCardSlot::Describe(uint16_t) const { return "Kartenslot-Simulator"; }

std::string SimulatedCardSlot::Claim(uint16_t, uint16_t) {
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
  PlanReader();
  swipeEndNs_ = motion_.TimeAt(kStripeInches);
  if (!reader_.empty()) swipeEndNs_ = std::max(swipeEndNs_, reader_.back().clockHighNs);
  swiping_ = true;
  writing_ = false;
  written_.clear();
  return {};
}

void SimulatedCardSlot::PlanReader() {
  fluxNs_.clear();
  reader_.clear();
  fluxPassed_ = 0;
  cellsPassed_ = 0;
  for (double x : track_)
    if (x >= 0 && x < kStripeInches) fluxNs_.push_back(motion_.TimeAt(x));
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

void SimulatedCardSlot::Release() {
  if (writing_ && writeFrom_ < kStripeInches) {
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

void SimulatedCardSlot::WaitUntil(Nanos deadline) { now_ = std::max(now_, static_cast<int64_t>(deadline.count())); }

}  // namespace platform
