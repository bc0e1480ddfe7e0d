#include "storage/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "kit/program_exit.h"
#include "storage/settings_codec.h"

namespace storage {
namespace {

constexpr const char* kLoadLocation = "LoadSettings";

}  // namespace

model::Settings LoadSettings() {
  // The file is used when it can be opened for reading and writing; a missing
  // file is created afresh with the defaults.
  int fd = ::open(kSettingsFileName, O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) throw kit::RuntimeError(5, kLoadLocation);
    const model::Settings defaults;
    const FileResult written = SaveSettings(defaults);
    if (!written.ok) throw kit::RuntimeError(written.runtimeCode, kLoadLocation);
    return defaults;
  }
  ::close(fd);
  std::vector<uint8_t> bytes;
  const FileResult read = ReadFileStart(kSettingsFileName, model::kSettingsSize, bytes);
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
