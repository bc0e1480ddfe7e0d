// What waiting for a key costs on the simulated card slot once the card has
// passed: the share of one core that the wait's status reads and key looks
// take, over a wall-clock second. Goal: under 5 %. "cpu_percent" reports it,
// for the slot kept to the wall clock (as the program runs it) and for the
// slot at full speed.

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>

#include "tui/kit/console.h"
#include "tui/kit/terminal.h"
#include "slot/simulated_card_slot.h"

namespace {

constexpr uint16_t kData = 0x378;
constexpr uint16_t kStatus = 0x379;
constexpr auto kWait = std::chrono::seconds(1);

// A key arrives once the wait has lasted its time.
class KeyAfterTerminal : public kit::Terminal {
 public:
  void Arm(std::chrono::steady_clock::duration wait) { keyAt_ = std::chrono::steady_clock::now() + wait; }
  bool KeyAvailable() override { return std::chrono::steady_clock::now() >= keyAt_; }
  int TakeKey() override { return ' '; }
  void FlushKeys() override {}
  void Idle() override {}
  int MouseButtons() override { return 0; }
  kit::MouseReading ReadMouse() override { return {}; }
  void Beep() override {}
  void Present() override {}

 private:
  std::chrono::steady_clock::time_point keyAt_;
};

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_IdleWaitForKey(benchmark::State& state, bool keptToWallClock) {
  slot::SimulatedCardSlot slot;
  if (keptToWallClock) slot.KeepToWallClock();
  kit::TextScreen screen;
  KeyAfterTerminal terminal;
  kit::Console console(screen, terminal);
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    slot.Claim(kData, kStatus);
    while (slot.SwipeInProgress()) benchmark::DoNotOptimize(slot.ReadStatus(kStatus));
    terminal.Arm(kWait);
    const double cpuStart = CpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    // The read's wait: status reads, a look at the keyboard every stride.
    kit::KeyPoller keys(console);
    while (!keys.KeyWaiting()) benchmark::DoNotOptimize(slot.ReadStatus(kStatus));
    cpu += CpuSeconds() - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    slot.Release();
  }
  state.counters["cpu_percent"] = 100 * cpu / wall;
}

BENCHMARK_CAPTURE(BM_IdleWaitForKey, kept_to_wall_clock, true)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdleWaitForKey, full_speed, false)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
