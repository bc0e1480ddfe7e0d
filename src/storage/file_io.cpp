#include "storage/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace storage {
namespace {

// The runtime's error numbers for the system's failures.
int RuntimeCodeFor(int err, bool writing) {
  switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: return 5;
    default: return writing ? 101 : 100;
  }
}

FileResult Failure(int err, bool writing) { return {false, RuntimeCodeFor(err, writing), std::strerror(err)}; }

}  // namespace

FileResult ReadFileStart(const std::string& path, size_t size, std::vector<uint8_t>& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure(errno, false);
  bytes.assign(size, 0);
  size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, bytes.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      FileResult failure = Failure(errno, false);
      ::close(fd);
      return failure;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got < size) return {false, 100, "file shorter than one record"};
  return {};
}

FileResult WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (path.empty()) return {false, 2, std::strerror(ENOENT)};
  std::string temp = path + ".tmpXXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return Failure(errno, true);
  // A new file gets the usual permissions, not mkstemp's private ones.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      FileResult failure = Failure(n < 0 ? errno : ENOSPC, true);
      ::close(fd);
      ::unlink(temp.c_str());
      return failure;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    FileResult failure = Failure(errno, true);
    ::unlink(temp.c_str());
    return failure;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    FileResult failure = Failure(errno, true);
    ::unlink(temp.c_str());
    return failure;
  }
  return {};
}

}  // namespace storage
