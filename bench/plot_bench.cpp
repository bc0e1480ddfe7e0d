// magstripe plot of a 10-minute recording with one swipe in its middle: the
// whole recording (a min/max envelope of 20,000 pixel columns) and the
// default picture of the swipe. The goals: a few seconds each, and a file
// under 2 MB ("bytes").

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "decode/track_building.h"
#include "flux/swipe_synthesiser.h"
#include "platform/wav_file.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMinutes = 10;
constexpr double kMostBytes = 2e6;

// Made once per run: a track 2 swipe at 48 kHz with noise, quiet for
// five minutes on either side.
const fs::path& Recording() {
  static const fs::path path = [] {
    const fs::path p = fs::temp_directory_path() / "magstripe-plot-bench.wav";
    const model::CardRecord r = decode::BuildTrack(";4111111111111111=2912101123400001?", 2, 22).record;
    flux::SwipeSynthesis how;
    how.sampleRate = 48000;
    how.snrDb = 30;
    how.acceleration = 0.2;
    how.quietSeconds = kMinutes * 60 / 2;
    const std::vector<float> samples = flux::SynthesiseSwipe({r.bits.begin(), r.bits.begin() + r.bitCount}, how);
    platform::WriteWav(p, samples, how.sampleRate);
    return p;
  }();
  return path;
}

void Plot(benchmark::State& state, std::vector<std::string> range) {
  const std::string out = (fs::temp_directory_path() / "magstripe-plot-bench.svg").string();
  std::vector<std::string> args = {"plot", Recording().string(), "-o", out, "--force"};
  args.insert(args.end(), range.begin(), range.end());
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream stdOut, stdErr;
    const cli::Invocation run = cli::RunCommandLine(args, nullptr, {in, stdOut, stdErr});
    if (run.exitCode != 0) state.SkipWithError(("plot did not end with 0: " + stdErr.str()).c_str());
  }
  const double bytes = static_cast<double>(fs::file_size(out));
  state.counters["bytes"] = bytes;
  if (bytes >= kMostBytes) state.SkipWithError("the picture is 2 MB or more");
}

void BM_PlotWholeRecording(benchmark::State& state) { Plot(state, {"--von", "0"}); }
void BM_PlotTheSwipe(benchmark::State& state) { Plot(state, {}); }

BENCHMARK(BM_PlotWholeRecording)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlotTheSwipe)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace
