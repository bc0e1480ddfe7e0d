#pragma once
// The program's one port: every address goes to the real parallel port when
// the kernel has one there, and to the simulated card slot otherwise, so
// every hardware command works on every machine.

#include <filesystem>

#include "platform/ppdev_port.h"
#include "port/parallel_port.h"
#include "port/port_clock.h"
#include "slot/simulated_card_slot.h"

namespace readers {

class PortRouter : public port::ParallelPort, public port::PortClock {
 public:
  explicit PortRouter(std::filesystem::path procRoot = platform::kKernelParportRoot,
                      std::filesystem::path deviceRoot = platform::kDeviceRoot, uint32_t simulatorSeed = 1);

  uint8_t ReadStatus(uint16_t statusPort) override;
  void WriteData(uint16_t dataPort, uint8_t value) override;
  std::string Describe(uint16_t dataPort) const override;
  std::string Claim(uint16_t dataPort, uint16_t statusPort) override;
  void Release() override;
  void BeginTimedSection() override;
  void EndTimedSection() override;
  // Time, and so the write's pacing, is the status register's backend's:
  // that is where the start pulse is measured. A real port's is real time.
  Nanos Now() override;
  PassTime DelayPassTime(PassTime measuringPass) override;
  void WaitUntil(Nanos deadline) override;

  slot::SimulatedCardSlot& slot() { return slot_; }

 private:
  ParallelPort& ForStatus(uint16_t statusPort);
  ParallelPort& ForData(uint16_t dataPort);
  PortClock& Timing();

  platform::PpdevPort ppdev_;
  port::RealTimeClock realTime_;
  slot::SimulatedCardSlot slot_;
  // Which backend answers each register while a pair is claimed, looked up
  // once per command rather than on every poll.
  bool claimed_ = false;
  bool dataReal_ = false;
  bool statusReal_ = false;
};

}  // namespace readers
