#include "readers/port_router.h"

namespace readers {

PortRouter::PortRouter(std::filesystem::path procRoot, std::filesystem::path deviceRoot, uint32_t simulatorSeed)
    : ppdev_(std::move(procRoot), std::move(deviceRoot)), slot_(simulatorSeed) {}

port::ParallelPort& PortRouter::ForStatus(uint16_t statusPort) {
  // HasPort is asked by data address, and the status register lies one above it: status 0x379 is
  // looked up as 0x378.
  const bool real = claimed_ ? statusReal_ : ppdev_.HasPort(static_cast<uint16_t>(statusPort - 1));
  return real ? static_cast<ParallelPort&>(ppdev_) : slot_;
}

port::ParallelPort& PortRouter::ForData(uint16_t dataPort) {
  const bool real = claimed_ ? dataReal_ : ppdev_.HasPort(dataPort);
  return real ? static_cast<ParallelPort&>(ppdev_) : slot_;
}

port::PortClock& PortRouter::Timing() {
  return claimed_ && statusReal_ ? static_cast<PortClock&>(realTime_) : slot_;
}

uint8_t PortRouter::ReadStatus(uint16_t statusPort) { return ForStatus(statusPort).ReadStatus(statusPort); }

void PortRouter::WriteData(uint16_t dataPort, uint8_t value) { ForData(dataPort).WriteData(dataPort, value); }

std::string PortRouter::Describe(uint16_t dataPort) const {
  return ppdev_.HasPort(dataPort) ? ppdev_.Describe(dataPort) : slot_.Describe(dataPort);
}

std::string PortRouter::Claim(uint16_t dataPort, uint16_t statusPort) {
  dataReal_ = ppdev_.HasPort(dataPort);
  statusReal_ = ppdev_.HasPort(static_cast<uint16_t>(statusPort - 1));
  if (dataReal_ || statusReal_) {
    std::string refusal = ppdev_.Claim(dataPort, statusPort);
    if (!refusal.empty()) return refusal;
  }
  if (!dataReal_ || !statusReal_) slot_.Claim(dataPort, statusPort);
  // Set last, so that a refused first claim leaves Release with nothing to undo.
  claimed_ = true;
  return {};
}

void PortRouter::Release() {
  if (!claimed_) return;
  if (dataReal_ || statusReal_) ppdev_.Release();
  if (!dataReal_ || !statusReal_) slot_.Release();
  claimed_ = false;
}

void PortRouter::BeginTimedSection() {
  // One real register is enough here, whereas the clock follows the status register alone.
  if (claimed_ && (dataReal_ || statusReal_)) ppdev_.BeginTimedSection();
}

void PortRouter::EndTimedSection() {
  if (claimed_ && (dataReal_ || statusReal_)) ppdev_.EndTimedSection();
}

port::PortClock::Nanos PortRouter::Now() { return Timing().Now(); }

port::PortClock::PassTime PortRouter::DelayPassTime(PassTime measuringPass) {
  return Timing().DelayPassTime(measuringPass);
}

void PortRouter::WaitUntil(Nanos deadline) { Timing().WaitUntil(deadline); }

}  // namespace readers
