/*
 * Keeps an existing file from being replaced without force, and words that refusal the same
 * whether it is asked about beforehand or met by the write.
 */
#include "formats/output_file.h"

#include <cerrno>
#include <filesystem>

#include "storage/file_io.h"

namespace formats {

std::optional<std::string> RefusedExisting(const std::string& path, bool force) {
  std::error_code ec;
  // Looks at the path itself, not a link's target, so a dangling link counts as existing.
  if (force || !std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
  return path + " gibt es schon (--force ersetzt die Datei)";
}

std::optional<std::string> WriteOutput(const OutputFile& file, const std::vector<uint8_t>& bytes) {
  const storage::FileResult written =
      storage::WriteFileAtomically(file.path, bytes, {.replace = file.force, .ownerOnly = file.holdsCard});
  if (written.ok) return std::nullopt;
  if (written.systemError == EEXIST) return RefusedExisting(file.path, false);
  return file.path + ": " + written.reason;
}

}  // namespace formats
