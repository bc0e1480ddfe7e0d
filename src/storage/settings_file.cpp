#include "storage/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "tui/kit/program_exit.h"
#include "storage/settings_codec.h"

namespace storage {
namespace {

constexpr const char* kLoadLocation = "LoadSettings";

}  // namespace

model::Settings LoadSettings() {
  // The file is used when it opens as a regular file for reading and writing.
  // A missing one is created with the defaults; creating one that is there
  // but read-only, a FIFO or a device would fail, so it stays as it was.
  int fd = -1;
  const FileResult opened = OpenRegularFile(kSettingsFileName, O_RDWR, fd);
  if (!opened.ok) {
    if (opened.systemError != ENOENT) throw kit::RuntimeError(5, kLoadLocation);
    const model::Settings defaults;
    const FileResult written = SaveSettings(defaults);
    if (!written.ok) throw kit::RuntimeError(written.runtimeCode, kLoadLocation);
    return defaults;
  }
  std::vector<uint8_t> bytes;
  const FileResult read = ReadFileStart(fd, model::kSettingsSize, bytes);
  ::close(fd);
  if (!read.ok) throw kit::RuntimeError(read.runtimeCode, kLoadLocation);
  SettingsBytes stored{};
  std::copy_n(bytes.begin(), model::kSettingsSize, stored.begin());
  return DecodeSettings(stored);
}

FileResult SaveSettings(const model::Settings& settings) {
  const SettingsBytes stored = EncodeSettings(settings);
  return WriteFileAtomically(kSettingsFileName, {stored.begin(), stored.end()});
}

}  // namespace storage
