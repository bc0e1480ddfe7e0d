#pragma once
// Whole-record file access with the failure as a value, so callers decide
// whether it is a message or a runtime error.

#include <cstdint>
#include <string>
#include <vector>

namespace storage {

struct FileResult {
  bool ok = true;
  int runtimeCode = 0;  // the runtime error number of the failure (2, 3, 5, 100, 101 ...)
  std::string reason;   // the system's own words for it
};

// Reads the first `size` bytes of a file; fewer bytes is a failure (code 100).
FileResult ReadFileStart(const std::string& path, size_t size, std::vector<uint8_t>& bytes);

// Writes a file in full or not at all: into a temporary file beside it, then
// renamed over it, so a failure leaves any existing file as it was.
FileResult WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace storage
