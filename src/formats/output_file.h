#pragma once
// Every file the command line writes: an existing one only replaced when the
// user says so, and written whole or not at all.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formats {

// The German refusal when path is already there (a link counts, even a
// dangling one) and force is off.
std::optional<std::string> RefusedExisting(const std::string& path, bool force);

// Writes through the atomic write of record files; the German reason, naming
// the file, when it failed. ownerOnly: for a whole card number, readable by
// its owner alone.
std::optional<std::string> WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes,
                                       bool ownerOnly = false);

}  // namespace formats
