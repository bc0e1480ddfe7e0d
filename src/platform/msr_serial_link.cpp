#include "platform/msr_serial_link.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/msr_fd_io.h"
#include "platform/signal_restore.h"

namespace platform {

std::unique_ptr<MsrSerialLink> MsrSerialLink::Adopt(int fd) {
  termios before{};
  if (::tcgetattr(fd, &before) != 0) {
    ::close(fd);
    return nullptr;
  }
  termios line = before;
  ::cfmakeraw(&line);
  line.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
  line.c_cflag |= CS8 | CLOCAL | CREAD;
  line.c_cc[VMIN] = 0;
  line.c_cc[VTIME] = 0;
  ::cfsetispeed(&line, B9600);
  ::cfsetospeed(&line, B9600);
  if (::tcsetattr(fd, TCSANOW, &line) != 0) {
    ::tcsetattr(fd, TCSANOW, &before);  // a partial change is undone
    ::close(fd);
    return nullptr;
  }
  ::tcflush(fd, TCIOFLUSH);
  // Killed with the line raw, the port would stay so, and the device waiting.
  ArmLineRestore(fd, devices::MsrResetCommand(), &before);
  return std::unique_ptr<MsrSerialLink>(new MsrSerialLink(fd, before));
}

MsrSerialLink::~MsrSerialLink() {
  DisarmLineRestore(fd_);
  ::tcsetattr(fd_, TCSANOW, &before_);
  ::close(fd_);
}

bool MsrSerialLink::Send(std::span<const uint8_t> bytes) {
  if (!WriteAllToDevice(fd_, bytes)) return false;
  // Returns only when the output has been transmitted, so a reply time-out begins after the
  // message.
  return ::tcdrain(fd_) == 0;
}

bool MsrSerialLink::Receive(devices::MsrBytes& into, int timeoutMs) {
  switch (WaitForInput(fd_, timeoutMs)) {
    case DeviceWait::kTimedOut:
      return true;
    case DeviceWait::kFailed:
      return false;
    case DeviceWait::kReadable:
      break;
  }
  std::array<uint8_t, 256> buffer;
  bool received = false;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n > 0) {
      // With 300 bytes waiting, the loop takes 256, then 44, then finds nothing and returns true.
      into.insert(into.end(), buffer.begin(), buffer.begin() + n);
      received = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    // Readable, yet nothing to read at all, is a line that hung up.
    return received;
  }
}

void MsrSerialLink::Flush() { ::tcflush(fd_, TCIFLUSH); }

}  // namespace platform
