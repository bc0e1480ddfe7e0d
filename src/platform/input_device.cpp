/*
 * Opens a byte source without blocking and reads it in bounded waits. Open turns the error number
 * into a message and notes whether the path is a character device; that flag decides whether Grab
 * and HidIds ask the driver or answer at once. An opened descriptor belongs to the object, which
 * ends a grab before closing it. Read tells data, silence and the end apart, so a caller can
 * repeat on kNothing and stop on kGone.
 */
#include "platform/input_device.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "tui/kit/system_error_text.h"

namespace platform {

std::unique_ptr<InputDevice> InputDevice::Open(const std::string& path, const std::string& group, std::string& failure) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Copied first, because building the message may itself change errno.
    const int error = errno;
    if (error == ENOENT || error == ENODEV || error == ENXIO) {
      failure = "Das Gerät " + path + " gibt es nicht (angeschlossen? Pfad richtig?).";
    } else if (error == EACCES || error == EPERM) {
      failure = "Keine Berechtigung für " + path + ": den Benutzer in die Gruppe " + group +
                " aufnehmen (sudo usermod -aG " + group + " $USER) und neu anmelden.";
    } else {
      failure = path + " lässt sich nicht öffnen: " + kit::GermanSystemError(error) + ".";
    }
    return nullptr;
  }
  struct stat info {};
  ::fstat(fd, &info);
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    failure = path + " ist ein Ordner, kein Gerät.";
    return nullptr;
  }
  return std::unique_ptr<InputDevice>(new InputDevice(fd, S_ISCHR(info.st_mode), true));
}

std::unique_ptr<InputDevice> InputDevice::StandardInput() {
  return std::unique_ptr<InputDevice>(new InputDevice(STDIN_FILENO, false, false));
}

InputDevice::~InputDevice() {
  Release();
  if (owned_) ::close(fd_);
}

bool InputDevice::Grab() {
  if (!device_) return true;  // a FIFO or file: nobody else reads it
  grabbed_ = ::ioctl(fd_, EVIOCGRAB, 1) == 0;
  return grabbed_;
}

void InputDevice::Release() {
  if (grabbed_) ::ioctl(fd_, EVIOCGRAB, 0);
  grabbed_ = false;
}

std::optional<std::pair<uint16_t, uint16_t>> InputDevice::HidIds() const {
  hidraw_devinfo info{};
  if (!device_ || ::ioctl(fd_, HIDIOCGRAWINFO, &info) != 0) return std::nullopt;
  return std::make_pair(static_cast<uint16_t>(info.vendor), static_cast<uint16_t>(info.product));
}

InputDevice::ReadEnd InputDevice::Read(std::vector<uint8_t>& into, size_t most, int timeoutMs) {
  pollfd waiting{fd_, POLLIN, 0};
  const int ready = ::poll(&waiting, 1, timeoutMs);
  if (ready < 0) return errno == EINTR ? ReadEnd::kNothing : ReadEnd::kGone;
  if (ready == 0) return ReadEnd::kNothing;
  // POLLHUP is not checked here: after a hang-up bytes may still be waiting, and read returns 0
  // once they are used up.
  if (waiting.revents & (POLLERR | POLLNVAL)) return ReadEnd::kGone;
  const size_t had = into.size();
  into.resize(had + most);
  const ssize_t got = ::read(fd_, into.data() + had, most);
  // Cut back to what really came: with 10 bytes held, most = 64 and 8 read, the size goes 10, 74,
  // 18. A failed read leaves the earlier bytes as they were.
  into.resize(had + (got > 0 ? static_cast<size_t>(got) : 0));
  if (got > 0) return ReadEnd::kData;
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return ReadEnd::kNothing;
  return ReadEnd::kGone;  // the end of the stream, or ENODEV: unplugged
}

}  // namespace platform
