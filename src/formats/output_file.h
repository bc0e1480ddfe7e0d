#pragma once
// Every file the command line writes: an existing one only replaced when the
// user says so, and written whole or not at all.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formats {

struct OutputFile {
  std::string path;
  bool force = false;      // an existing file may be replaced
  bool holdsCard = false;  // a whole card number: a new file is readable by its owner alone
};

// The German refusal when path is already there (a link counts, even a
// dangling one) and force is off.
std::optional<std::string> RefusedExisting(const std::string& path, bool force);

// Writes through the atomic write of record files; the German reason, naming
// the file, when it failed. Without force a file that appeared since the
// check above is not replaced either: two runs never both win.
std::optional<std::string> WriteOutput(const OutputFile& file, const std::vector<uint8_t>& bytes);

}  // namespace formats
