// How fast the card-read loop samples: passes per second of CaptureBits (with
// its echo and its key test) against a loop of bare status reads on the same
// simulated port, and against the same capture loop without echo and key
// test. The echo and the key test should cost less than 20 % of the sampling
// rate: "capture/bare" reports the ratio to bare reads, "echo+key share" the
// part of a capture pass that the echo and the key test take.
// A simulated read costs a few nanoseconds, so the ratio is also taken on
// the slot behind one system call per read, as a ppdev read (an ioctl) has.

#include <benchmark/benchmark.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

#include "tui/commands/io.h"
#include "port/port_clock.h"
#include "model/card_record.h"
#include "tui/commands/read_card.h"
#include "tui/kit/console.h"
#include "tui/kit/terminal.h"
#include "slot/simulated_card_slot.h"

namespace {

constexpr int64_t kPasses = 200'000;

// A key arrives after a fixed number of looks at the keyboard, so CaptureBits
// runs a known number of passes (it looks once every KeyPoller::kStride).
class CountdownTerminal : public kit::Terminal {
 public:
  void Arm(int64_t tests) { left_ = tests; }
  bool KeyAvailable() override { return --left_ < 0; }
  int TakeKey() override { return ' '; }
  void FlushKeys() override { left_ = INT64_MAX; }
  void Idle() override {}
  int MouseButtons() override { return 0; }
  kit::MouseReading ReadMouse() override { return {}; }
  void Beep() override {}
  void Present() override {}

 private:
  int64_t left_ = INT64_MAX;
};

// The slot with the cost of a real port's read: one system call.
class SyscallCostPort : public port::ParallelPort {
 public:
  explicit SyscallCostPort(port::ParallelPort& inner) : inner_(inner) {}
  uint8_t ReadStatus(uint16_t statusPort) override {
    benchmark::DoNotOptimize(::syscall(SYS_getppid));
    return inner_.ReadStatus(statusPort);
  }
  void WriteData(uint16_t dataPort, uint8_t value) override { inner_.WriteData(dataPort, value); }
  std::string Describe(uint16_t dataPort) const override { return inner_.Describe(dataPort); }

 private:
  port::ParallelPort& inner_;
};

struct Bench {
  slot::SimulatedCardSlot slot;
  SyscallCostPort syscallPort{slot};
  port::RealTimeClock realTime;
  kit::TextScreen screen;
  CountdownTerminal terminal;
  kit::Console console{screen, terminal};
  model::CardRecord record;
  commands::Io io;

  explicit Bench(bool syscallCost = false)
      : io{console, screen, syscallCost ? syscallPort : static_cast<port::ParallelPort&>(slot),
           syscallCost ? realTime : static_cast<port::PortClock&>(slot)} {
    slot.Claim(0x378, 0x379);
  }

  // Seconds for kPasses passes of the capture loop.
  double Capture() {
    terminal.Arm(kPasses / kit::KeyPoller::kStride - 1);
    const auto start = std::chrono::steady_clock::now();
    commands::CaptureBits(io, {}, true, record);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
  }
  // Seconds for kPasses passes of the capture loop without echo and key test:
  // the read, the edge test and the store.
  double EdgeOnly() {
    port::ParallelPort& port = io.port;
    uint8_t* const bits = record.bits.data();
    int count = 0;
    bool previousClock = true;
    const auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < kPasses; ++i) {
      const uint8_t status = port.ReadStatus(0x379);
      const bool clock = (status & 0x40) != 0;
      if (previousClock && !clock) bits[count++ % model::kCellCount] = (status & 0x80) ? 1 : 0;
      previousClock = clock;
    }
    benchmark::DoNotOptimize(count);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
  }
  // Seconds for kPasses bare status reads.
  double Bare() {
    // Through the port interface, as the capture reads it.
    port::ParallelPort& port = io.port;
    uint8_t sink = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < kPasses; ++i) sink ^= port.ReadStatus(0x379);
    benchmark::DoNotOptimize(sink);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
  }
};

void BM_CaptureLoop(benchmark::State& state) {
  Bench b;
  for (auto _ : state) state.SetIterationTime(b.Capture());
  state.counters["passes/s"] =
      benchmark::Counter(static_cast<double>(kPasses) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CaptureLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareStatusReads(benchmark::State& state) {
  Bench b;
  for (auto _ : state) state.SetIterationTime(b.Bare());
  state.counters["passes/s"] =
      benchmark::Counter(static_cast<double>(kPasses) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareStatusReads)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both loops in turn on one port, so that a loaded machine slows both alike.
void BM_SamplingRatio(benchmark::State& state) {
  Bench b(state.range(0) != 0);
  double capture = 0, bare = 0, edgeOnly = 0;
  for (auto _ : state) {
    capture += b.Capture();
    bare += b.Bare();
    edgeOnly += b.EdgeOnly();
  }
  // Rates: passes per second; the ratio is capture rate over bare rate.
  state.counters["capture/bare"] = bare / capture;
  state.counters["echo+key share"] = 1 - edgeOnly / capture;
}
BENCHMARK(BM_SamplingRatio)->ArgName("syscall")->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
