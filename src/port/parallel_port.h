#pragma once
// Access to the parallel-port registers. The Linux ppdev backend and the
// simulated card slot implement it; tests script it.

#include <chrono>
#include <cstdint>
#include <string>

namespace port {

class ParallelPort {
 public:
  using Nanos = std::chrono::nanoseconds;
  // Pass times are fractional: a write sums tens of thousands of them.
  using PassTime = std::chrono::duration<double, std::nano>;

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

  // The port's monotonic clock: real time for a real port, model time for a
  // simulated one. Time-outs and the write's deadlines are read from it.
  virtual Nanos Now() { return std::chrono::steady_clock::now().time_since_epoch(); }
  // How long one pass of the write's counting loop lasts, given how long one
  // pass of the start-pulse measurement took. On real hardware an empty loop
  // is far shorter than a port read, so a pass is made exactly as long as the
  // measuring pass; a simulated port may have a loop speed of its own.
  virtual PassTime DelayPassTime(PassTime measuringPass) { return measuringPass; }
  // Busy-waits until Now() has reached the deadline.
  virtual void WaitUntil(Nanos deadline) {
    while (Now() < deadline) {
    }
  }
};

}  // namespace port
