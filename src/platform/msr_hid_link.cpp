#include "platform/msr_hid_link.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/msr_fd_io.h"
#include "platform/signal_restore.h"
#include "devices/msr_hid_framing.h"

namespace platform {

bool SendHidFeatureReport(int fd, std::span<const uint8_t> numbered) {
  // The report size is part of the ioctl request, so a shorter input goes out padded with zeros; a
  // longer one would not fit.
  std::array<uint8_t, 1 + devices::kMsrHidReportSize> report{};
  std::copy(numbered.begin(), numbered.end(), report.begin());
  return ::ioctl(fd, HIDIOCSFEATURE(report.size()), report.data()) >= 0;
}

MsrHidLink::MsrHidLink(int fd, HidFeatureSender sendFeature) : fd_(fd), sendFeature_(sendFeature) {
  // Killed mid-command, the device would go on waiting for a card: the
  // reset goes as an output report, the one way a signal handler can send.
  std::array<uint8_t, 1 + devices::kMsrHidReportSize> numbered{};
  const devices::MsrHidReport reset = devices::MsrHidReportsFromMessage(devices::MsrResetCommand()).front();
  std::copy(reset.begin(), reset.end(), numbered.begin() + 1);
  ArmLineRestore(fd_, numbered, nullptr);
}

MsrHidLink::~MsrHidLink() {
  DisarmLineRestore(fd_);
  ::close(fd_);
}

bool MsrHidLink::Send(std::span<const uint8_t> bytes) { return SendReports(bytes, false); }

bool MsrHidLink::SendCancel(std::span<const uint8_t> bytes) { return SendReports(bytes, true); }

bool MsrHidLink::SendReports(std::span<const uint8_t> bytes, bool featureFirst) {
  for (const devices::MsrHidReport& report : devices::MsrHidReportsFromMessage(bytes)) {
    std::array<uint8_t, 1 + devices::kMsrHidReportSize> numbered{};
    // Byte 0 stays zero as the report number, and the report follows from byte 1.
    std::copy(report.begin(), report.end(), numbered.begin() + 1);
    // The second path is tried only if the first one fails. A failure of both ends the message,
    // with earlier reports already sent.
    const bool sent = featureFirst ? sendFeature_(fd_, numbered) || WriteAllToDevice(fd_, numbered)
                                   : WriteAllToDevice(fd_, numbered) || sendFeature_(fd_, numbered);
    if (!sent) return false;
  }
  return true;
}

bool MsrHidLink::Receive(devices::MsrBytes& into, int timeoutMs) {
  switch (WaitForInput(fd_, timeoutMs)) {
    case DeviceWait::kTimedOut:
      return true;
    case DeviceWait::kFailed:
      return false;
    case DeviceWait::kReadable:
      return ReadWaitingReports(into);
  }
  return false;
}

bool MsrHidLink::ReadWaitingReports(devices::MsrBytes& into) {
  devices::MsrHidReport report;
  for (;;) {
    const ssize_t n = ::read(fd_, report.data(), report.size());
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN is the normal end: the waiting reports are used up.
    if (n < 0) return errno == EAGAIN;
    if (n == 0) return false;  // the device went away
    // A report that contradicts its own length field carries nothing usable.
    const std::optional<devices::MsrHidPacket> packet =
        devices::MsrHidPacketFromReport(std::span<const uint8_t>(report.data(), static_cast<std::size_t>(n)));
    if (packet) into.insert(into.end(), packet->payload.begin(), packet->payload.end());
  }
}

void MsrHidLink::Flush() {
  devices::MsrBytes stale;
  // Reads and discards what is waiting; the result does not matter here.
  ReadWaitingReports(stale);
}

}  // namespace platform
