// decode --json over a folder of generated record files: the whole run for
// 1,000 and 10,000 files, and the files per second, which should not depend
// on how many files there are.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "cli/command_line.h"
#include "decode/track_building.h"
#include "storage/record_codec.h"

namespace {

namespace fs = std::filesystem;

// A folder of `count` record files, track 2 cards with different numbers,
// made once per count and kept for the run.
const fs::path& Folder(int count) {
  static std::map<int, fs::path> folders;
  auto found = folders.find(count);
  if (found != folders.end()) return found->second;
  const fs::path folder = fs::temp_directory_path() / ("magstripe-decode-bench-" + std::to_string(count));
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    const std::string pan = "41111111" + std::to_string(10000000 + i);
    const decode::TrackBuild b = decode::BuildTrack(";" + pan + "=2912101123400001?", 2, 22);
    const storage::RecordBytes bytes = storage::EncodeRecord(b.record);
    std::ofstream(folder / ("CARD" + std::to_string(i) + ".DAT"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return folders.emplace(count, folder).first->second;
}

void BM_DecodeJsonFolder(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string folder = Folder(count).string();
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out, err;
    const cli::Invocation run = cli::RunCommandLine({"decode", "--json", folder}, nullptr, {in, out, err});
    if (run.exitCode != 0) state.SkipWithError("decode did not end with 0");
    benchmark::DoNotOptimize(out.str().size());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_DecodeJsonFolder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
