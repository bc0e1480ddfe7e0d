#include "formats/output_file.h"

#include <filesystem>

#include "storage/file_io.h"

namespace formats {

std::optional<std::string> RefusedExisting(const std::string& path, bool force) {
  std::error_code ec;
  if (force || !std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
  return path + " gibt es schon (--force ersetzt die Datei)";
}

std::optional<std::string> WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes, bool ownerOnly) {
  const storage::FileResult written = storage::WriteFileAtomically(path, bytes, ownerOnly);
  if (written.ok) return std::nullopt;
  return path + ": " + written.reason;
}

}  // namespace formats
