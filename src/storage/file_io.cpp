#include "storage/file_io.h"

#include <fcntl.h>
#include <stdio.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "tui/kit/pending_file.h"
#include "tui/kit/system_error_text.h"

namespace storage {
namespace {

// Symlinks followed before the chain counts as a loop, as the kernel does.
constexpr int kMaxLinkHops = 40;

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

FileResult Failure(int err, bool writing) {
  return {.ok = false, .runtimeCode = RuntimeCodeFor(err, writing), .systemError = err, .reason = kit::GermanSystemError(err)};
}

// A directory fails as the system would fail it; a FIFO or device is refused.
FileResult NotRegular(const struct stat& st, bool writing) {
  if (S_ISDIR(st.st_mode)) return Failure(EISDIR, writing);
  return {.ok = false, .runtimeCode = 5, .notRegularFile = true, .reason = "keine gewöhnliche Datei"};
}

// SIGTERM, SIGHUP and SIGINT wait while the temporary file and its pending
// name change together.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&ending, s);
    ::pthread_sigmask(SIG_BLOCK, &ending, &previous_);
  }
  ~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Returns 0 or the errno of the failed write.
int WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// The file a save to `path` lands in: symlinks are followed (a dangling one
// to the target it names, which the save then creates). Returns 0 or an errno.
int FollowLinks(std::string& path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    if (n < 0) return errno;
    if (static_cast<size_t>(n) == sizeof target) return ENAMETOOLONG;
    std::string next(target, static_cast<size_t>(n));
    if (!next.starts_with('/')) {
      const size_t slash = path.rfind('/');
      if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    }
    path = std::move(next);
  }
  return ELOOP;
}

// Not atomic, but the only way to keep every link to the file and its owner.
FileResult WriteInPlace(const std::string& path, const std::vector<uint8_t>& bytes) {
  int fd = -1;
  FileResult opened = OpenRegularFile(path, O_WRONLY, fd);
  if (!opened.ok) return opened;
  int err = WriteAll(fd, bytes);
  if (err == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) err = errno;
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  return err == 0 ? FileResult{} : Failure(err, true);
}

// "No such file" from creating a file in a directory that is there means
// the file system takes no new files (/proc), not that anything is missing.
FileResult CreationFailure(int err, const std::string& target) {
  FileResult failure = Failure(err, true);
  if (err != ENOENT) return failure;
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  struct stat st {};
  failure.noNewFilesHere = ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return failure;
}

// Puts the written temporary file in the target's place; without replace
// only where nothing is, checked and done in one step. Returns 0 or an errno.
int MoveIntoPlace(const std::string& temp, const std::string& target, bool replace) {
  if (replace) return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without that rename: a hard link fails as well where a file is.
  if (::link(temp.c_str(), target.c_str()) != 0) return errno;
  ::unlink(temp.c_str());
  return 0;
}

void DiscardTemporary(const std::string& temp) {
  EndingSignalsHeld held;
  ::unlink(temp.c_str());
  kit::ClearPendingFile();
}

}  // namespace

FileResult OpenRegularFile(const std::string& path, int flags, int& fd) {
  fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Failure(errno, (flags & O_ACCMODE) != O_RDONLY);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return NotRegular(st, (flags & O_ACCMODE) != O_RDONLY);
  }
  return {};
}

FileResult ReadFileStart(int fd, size_t size, std::vector<uint8_t>& bytes) {
  bytes.assign(size, 0);
  size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, bytes.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failure(errno, false);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < size) return {.ok = false, .runtimeCode = 100, .reason = "Datei kürzer als ein Kartensatz"};
  return {};
}

FileResult ReadFileStart(const std::string& path, size_t size, std::vector<uint8_t>& bytes) {
  int fd = -1;
  FileResult opened = OpenRegularFile(path, O_RDONLY, fd);
  if (!opened.ok) return opened;
  FileResult read = ReadFileStart(fd, size, bytes);
  ::close(fd);
  return read;
}

FileResult WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, WriteRules rules) {
  if (path.empty()) return Failure(ENOENT, true);
  std::string target = path;
  if (int err = FollowLinks(target); err != 0) return Failure(err, true);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !rules.replace) return Failure(EEXIST, true);
  if (exists && !S_ISREG(old.st_mode)) return NotRegular(old, true);
  if (exists && old.st_nlink > 1) return WriteInPlace(target, bytes);

  std::string temp = target + ".tmpXXXXXX";
  int fd;
  int createError = 0;
  {
    EndingSignalsHeld held;
    fd = ::mkstemp(temp.data());
    if (fd >= 0) kit::SetPendingFile(temp.c_str());
    else createError = errno;
  }
  if (fd < 0) return CreationFailure(createError, target);
  if (exists) {
    // chown before chmod: a change of owner clears the set-id bits.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      ::close(fd);
      DiscardTemporary(temp);
      return WriteInPlace(target, bytes);
    }
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    // A new file gets the usual permissions, not mkstemp's private ones,
    // unless it holds card data.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, (rules.ownerOnly ? 0600 : 0666) & ~mask);
  }
  int err = WriteAll(fd, bytes);
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    DiscardTemporary(temp);
    return Failure(err, true);
  }
  {
    EndingSignalsHeld held;
    err = MoveIntoPlace(temp, target, rules.replace);
    kit::ClearPendingFile();
  }
  if (err != 0) {
    DiscardTemporary(temp);
    return Failure(err, true);
  }
  return {};
}

}  // namespace storage
