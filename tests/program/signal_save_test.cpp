// A save that the exit signal handlers cut short: the storage's atomic write
// together with the platform's handlers, as the program installs them.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/signal_restore.h"
#include "storage/file_io.h"
#include "support/analyzer_rig.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempWorkDir;

const std::vector<uint8_t> kOld(1113, 0x11);
const std::vector<uint8_t> kNew(1113, 0x22);

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> DirectoryNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void EndLikeAKill(int) { ::raise(SIGTERM); }

// The file size limit stops the write half-way with SIGXFSZ, whose handler
// sends SIGTERM while the temporary file exists.
[[noreturn]] void SaveCutShortBySigterm() {
  platform::InstallExitSignalHandlers();
  std::signal(SIGXFSZ, EndLikeAKill);
  const rlimit limit{100, 100};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  storage::WriteFileAtomically("CARD.DAT", kNew);
  std::exit(0);
}

TEST(WriteFileAtomically, ASaveEndedBySigtermLeavesNoTemporaryFile) {
  TempWorkDir dir;
  WriteBytes("CARD.DAT", kOld);
  EXPECT_EXIT(SaveCutShortBySigterm(), testing::ExitedWithCode(128 + SIGTERM), "");
  EXPECT_EQ(DirectoryNames("."), std::vector<std::string>{"CARD.DAT"});
  EXPECT_EQ(FileBytes("CARD.DAT"), kOld);
}

}  // namespace
