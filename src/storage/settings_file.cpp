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
  // The file is used when it opens as a regular file for reading and writing.
  // A missing one is created with the defaults; creating one that is there
  // but read-only, a FIFO or a device fails, and the file stays as it was.
  int fd = -1;
  const FileResult opened = OpenRegularFile(kSettingsFileName, O_RDWR, fd);
  if (!opened.ok) {
    if (opened.systemError != ENOENT) throw kit::RuntimeError(5, "LoadSettings");
    WriteOrStop(a.settings, "LoadSettings");
  } else {
    std::vector<uint8_t> bytes;
    FileResult result = ReadRecordFrom(fd, kSettingsSize, bytes);
    ::close(fd);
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
