// One key press end to end: DispatchCommand with its RefreshAll, then the
// presentation through the curses backend onto an xterm-256color terminal
// that is a pipe. Reports the time per key and the bytes sent per key.

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>

#include "tui/app/analyzer_main.h"
#include "tui/app/dispatch.h"
#include "tui/kit/keys.h"
#include "platform/curses_terminal.h"
#include "support/analyzer_rig.h"
#include "support/pipe_streams.h"

namespace {

// The analyzer after start-up on an 80 x 25 pipe terminal, its first screen sent.
struct PipeRig {
  PipeRig() {
    std::setlocale(LC_ALL, "C.UTF-8");
    ::setenv("COLUMNS", "80", 1);
    ::setenv("LINES", "25", 1);
    app::StartUp(session, io);
    terminal.Present();
    pipes.TakeOutput();
  }

  testing_support::TempWorkDir dir;
  testing_support::PipeStreams pipes;
  kit::TextScreen screen;
  platform::CursesTerminal terminal{screen, pipes.output(), pipes.input(), "xterm-256color"};
  kit::Console console{screen, terminal};
  testing_support::RecordingPort port;
  port::RealTimeClock clock;
  model::Session session;
  commands::Io io{console, screen, port, clock};
};

enum class Presentation { kChangedCells, kFullRepaint };

void PressKey(benchmark::State& state, uint8_t code, Presentation presentation) {
  PipeRig rig;
  double bytes = 0;
  for (auto _ : state) {
    app::DispatchCommand(rig.session, rig.io, code);
    if (presentation == Presentation::kFullRepaint) rig.terminal.Repaint();
    rig.terminal.Present();
    state.PauseTiming();
    bytes += static_cast<double>(rig.pipes.TakeOutput().size());
    state.ResumeTiming();
  }
  state.counters["bytes_per_key"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}

// F7 toggles one label of the key bar (and the key code on the status line).
void BM_KeyF7(benchmark::State& state) { PressKey(state, kit::key::kF7, Presentation::kChangedCells); }
// The same key with every cell sent again, as after a resize.
void BM_KeyF7FullRepaint(benchmark::State& state) { PressKey(state, kit::key::kF7, Presentation::kFullRepaint); }
// "0": clears the bit field and the data window and redraws the same content.
void BM_KeyBufferZero(benchmark::State& state) { PressKey(state, '0', Presentation::kChangedCells); }

// What a polling loop pays per question while no key is waiting.
void BM_KeyAvailablePolling(benchmark::State& state) {
  PipeRig rig;
  for (auto _ : state) benchmark::DoNotOptimize(rig.terminal.KeyAvailable());
}

BENCHMARK(BM_KeyF7);
BENCHMARK(BM_KeyF7FullRepaint);
BENCHMARK(BM_KeyBufferZero);
BENCHMARK(BM_KeyAvailablePolling);

}  // namespace
