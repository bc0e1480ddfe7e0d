#pragma once
// Access to the parallel-port registers. The Linux ppdev backend and the
// simulated card slot implement it; tests script it.

#include <cstdint>
#include <string>

namespace hardware {

class ParallelPort {
 public:
  virtual ~ParallelPort() = default;
  virtual uint8_t ReadStatus(uint16_t statusPort) = 0;
  virtual void WriteData(uint16_t dataPort, uint8_t value) = 0;
  // What answers at this data-register address, for the user: a real port
  // and its device, or the simulated card slot (CP437 text, one short line).
  virtual std::string Describe(uint16_t dataPort) const = 0;
};

}  // namespace hardware
