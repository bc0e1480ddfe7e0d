#pragma once
// The clock the hardware commands are timed by: real time beside a real port,
// model time in the simulated card slot, where every port access is a tick.
// Time-outs and the write's deadlines are read from it.

#include <chrono>

namespace port {

class PortClock {
 public:
  using Nanos = std::chrono::nanoseconds;
  // Pass times are fractional: a write sums tens of thousands of them.
  using PassTime = std::chrono::duration<double, std::nano>;

  virtual ~PortClock() = default;
  virtual Nanos Now() = 0;
  // How long one pass of the write's counting loop lasts, given how long one
  // pass of the start-pulse measurement took.
  virtual PassTime DelayPassTime(PassTime measuringPass) = 0;
  // Returns once Now() has reached the deadline.
  virtual void WaitUntil(Nanos deadline) = 0;
};

// The machine's monotonic clock. An empty loop is far shorter than a port
// read, so a pass of the write's loop is made exactly as long as the
// measuring pass; deadlines are busy-waited for, as "interrupts off" allows.
class RealTimeClock final : public PortClock {
 public:
  Nanos Now() override { return std::chrono::steady_clock::now().time_since_epoch(); }
  PassTime DelayPassTime(PassTime measuringPass) override { return measuringPass; }
  void WaitUntil(Nanos deadline) override {
    while (Now() < deadline) {
    }
  }
};

}  // namespace port
