#pragma once
// Access to the parallel-port registers. The Linux ppdev backend and the
// simulated card slot implement it; tests script it. The time its
// commands keep is a port::PortClock's, handed to them beside it.

#include <cstdint>
#include <string>

namespace port {

class ParallelPort {
 public:
  virtual ~ParallelPort() = default;
  virtual uint8_t ReadStatus(uint16_t statusPort) = 0;
  virtual void WriteData(uint16_t dataPort, uint8_t value) = 0;
  // What answers at this data-register address, for the user: a real port
  // and its device, or the simulated card slot (CP437 text, one short line).
  virtual std::string Describe(uint16_t dataPort) const = 0;

  // Takes the registers of one port pair for one hardware command. Returns an
  // empty text when they are ready, else why not (German, CP437, one line).
  virtual std::string Claim(uint16_t /*dataPort*/, uint16_t /*statusPort*/) { return {}; }
  virtual void Release() {}

  // Stands in for "interrupts off": polling in between should run undisturbed.
  virtual void BeginTimedSection() {}
  virtual void EndTimedSection() {}
};

}  // namespace port
