#pragma once
// Whole-record file access with the failure as a value, so callers decide
// whether it is a message or a runtime error.

#include <cstdint>
#include <string>
#include <vector>

namespace storage {

struct FileResult {
  bool ok = true;
  int runtimeCode = 0;          // the runtime error number of the failure (2, 3, 5, 100, 101 ...)
  int systemError = 0;          // the errno of the failed call; 0 for a refusal of our own
  bool notRegularFile = false;  // refused: a FIFO or device, never waited on
  bool noNewFilesHere = false;  // the directory is there but takes no new file (/proc)
  std::string reason;           // in German (UTF-8), for messages that name the file
};

// Opens a name for reading (and writing, with O_RDWR in flags) without ever
// blocking, and keeps it only when it is a regular file.
FileResult OpenRegularFile(const std::string& path, int flags, int& fd);

// Reads the first `size` bytes of a file; fewer bytes is a failure (code 100).
FileResult ReadFileStart(int fd, size_t size, std::vector<uint8_t>& bytes);
FileResult ReadFileStart(const std::string& path, size_t size, std::vector<uint8_t>& bytes);

// Writes a file in full or not at all: into a temporary file beside it, then
// renamed over it, so a failure leaves any existing file as it was. As a
// careful editor does, it writes through a symlink to its target, and the
// new file keeps the old one's mode, owner and group. A file with more than
// one hard link, or whose owner and group cannot be kept, is updated in
// place instead, so no link is split and no one's file is taken over. Only
// regular files are replaced.
struct WriteRules {
  // Off: an existing file is never replaced, not even one that appears while
  // the temporary file is written (EEXIST then).
  bool replace = true;
  // A new file is readable by its owner alone (card data); a replaced one keeps its mode.
  bool ownerOnly = false;
};
FileResult WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, WriteRules rules = {});

}  // namespace storage
