/*
 * Moves bytes through a non-blocking descriptor, using poll to wait instead of spinning.
 */
#include "platform/msr_fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool WriteAllToDevice(int fd, std::span<const uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      // A write may take only part of the bytes; the next one goes on from there.
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    pollfd wait{fd, POLLOUT, 0};
    // The second of waiting applies to each stall, not to the whole message.
    if (::poll(&wait, 1, 1000) <= 0 || (wait.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
  }
  return true;
}

DeviceWait WaitForInput(int fd, int timeoutMs) {
  pollfd wait{fd, POLLIN, 0};
  int ready;
  do ready = ::poll(&wait, 1, timeoutMs);
  while (ready < 0 && errno == EINTR);
  if (ready < 0) return DeviceWait::kFailed;
  if (ready == 0) return DeviceWait::kTimedOut;
  // Tested before any hang-up flag, so input that arrived before a hang-up can still be read.
  if (wait.revents & POLLIN) return DeviceWait::kReadable;
  return DeviceWait::kFailed;  // hung up or invalid without input
}

}  // namespace platform
