#include "storage/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "kit/program_exit.h"
#include "storage/file_io.h"

namespace storage {
namespace {

std::vector<uint8_t> StoredForm(const Settings& s) {
  auto bytes = EncodeSettings(s);
  return {bytes.begin(), bytes.end()};
}

void WriteOrStop(const Settings& s, const char* where) {
  FileResult result = WriteFileAtomically(kSettingsFileName, StoredForm(s));
  if (!result.ok) throw kit::RuntimeError(result.runtimeCode, where);
}

}  // namespace

void LoadSettings(core::Analyzer& a) {
  a.settings = Settings{};
  // The file is used when it can be opened for reading and writing; any other
  // outcome means creating it afresh with the defaults.
  int fd = ::open(kSettingsFileName, O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) throw kit::RuntimeError(5, "LoadSettings");
    WriteOrStop(a.settings, "LoadSettings");
  } else {
    ::close(fd);
    std::vector<uint8_t> bytes;
    FileResult result = ReadRecord(kSettingsFileName, kSettingsSize, bytes);
    if (!result.ok) throw kit::RuntimeError(result.runtimeCode, "LoadSettings");
    std::array<uint8_t, kSettingsSize> record{};
    std::copy_n(bytes.begin(), kSettingsSize, record.begin());
    a.settings = DecodeSettings(record);
  }
  a.activeDataPort = a.settings.dataPort;
  a.activeStatusPort = a.settings.statusPort;
}

FileResult SaveSettings(core::Analyzer& a) {
  a.settings.dataPort = a.activeDataPort;
  a.settings.statusPort = a.activeStatusPort;
  return WriteFileAtomically(kSettingsFileName, StoredForm(a.settings));
}

}  // namespace storage
