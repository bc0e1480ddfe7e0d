/*
 * Reaches parallel ports through the kernel's ppdev devices, addressed by their I/O base. A base
 * is matched to a device by searching the kernel's parport entries, and Claim then keeps that
 * device open in claimed_, keyed by base. Status reads work only on claimed ports, while a data
 * write to an unclaimed port opens, claims and releases the device for that one byte. Release
 * gives back all claims and may be called repeatedly; the destructor relies on it.
 */
#include "platform/ppdev_port.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>

#include "tui/kit/cp437.h"

namespace platform {
namespace {

// Port 888 becomes "$378"; a 16-bit address needs at most four digits, so the buffer suffices.
std::string HexAddress(uint16_t address) {
  char digits[8];
  auto end = std::to_chars(digits, digits + sizeof digits, address, 16).ptr;
  std::string text = "$";
  for (char* p = digits; p != end; ++p) text += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return text;
}

// "parport3" -> 3; anything else (the kernel's "default" entry) -> none.
std::optional<int> PortNumber(const std::string& name) {
  constexpr std::string_view prefix = "parport";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  int number = 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  auto [end, error] = std::from_chars(first, last, number);
  // Trailing characters disqualify the name, so "parport3x" gives none.
  if (error != std::errc() || end != last) return std::nullopt;
  return number;
}

}  // namespace

std::optional<std::filesystem::path> FindKernelParport(const std::filesystem::path& procRoot,
                                                       const std::filesystem::path& deviceRoot, uint16_t base) {
  std::error_code error;
  // With the error code passed in, a missing directory gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(procRoot, error)) {
    const std::optional<int> number = PortNumber(entry.path().filename().string());
    if (!number) continue;
    // base-addr holds the base and the extended base, in decimal.
    std::ifstream file(entry.path() / "base-addr");
    long address = -1;
    // Only the first number is compared: a file starting with 888 matches base 0x378. An
    // unreadable file is passed over.
    if (!(file >> address) || address != base) continue;
    return deviceRoot / ("parport" + std::to_string(*number));
  }
  return std::nullopt;
}

std::string DeviceFailureText(const std::filesystem::path& device, int error) {
  const std::string name = device.string();
  switch (error) {
    case EACCES:
    case EPERM:
      return kit::Cp437FromUtf8("Kein Zugriff auf " + name + " (Benutzer in Gruppe lp?)...");
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return kit::Cp437FromUtf8(name + " fehlt (Kernelmodul ppdev geladen?)...");
    case EBUSY:
      return kit::Cp437FromUtf8(name + " ist von einem anderen Programm belegt...");
    default:
      return kit::Cp437FromUtf8(name + " nicht nutzbar (Fehler " + std::to_string(error) + ")...");
  }
}

PpdevPort::PpdevPort(std::filesystem::path procRoot, std::filesystem::path deviceRoot)
    : procRoot_(std::move(procRoot)), deviceRoot_(std::move(deviceRoot)) {}

PpdevPort::~PpdevPort() { Release(); }

std::optional<std::filesystem::path> PpdevPort::Device(uint16_t base) const {
  return FindKernelParport(procRoot_, deviceRoot_, base);
}

// Gives a descriptor, or the negated errno on failure, so one int carries both.
int PpdevPort::OpenClaimed(const std::filesystem::path& device) const {
  const int fd = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return -errno;
  if (::ioctl(fd, PPCLAIM) != 0) {
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    return -error;
  }
  return fd;
}

void PpdevPort::CloseClaimed(int fd) {
  ::ioctl(fd, PPRELEASE);
  ::close(fd);
}

std::string PpdevPort::Claim(uint16_t dataPort, uint16_t statusPort) {
  // The status register lies one above its base. Data port 0x378 with status port 0x379 gives the
  // same base twice, and the second round is skipped as already claimed.
  for (uint16_t base : {dataPort, static_cast<uint16_t>(statusPort - 1)}) {
    if (claimed_.contains(base)) continue;
    const std::optional<std::filesystem::path> device = Device(base);
    // A base without a kernel port is not a failure; it just stays unclaimed.
    if (!device) continue;
    const int fd = OpenClaimed(*device);
    if (fd < 0) {
      // Drops earlier claims as well, so a failed call leaves no port held.
      Release();
      return DeviceFailureText(*device, -fd);
    }
    claimed_[base] = fd;
  }
  return {};
}

void PpdevPort::Release() {
  for (const auto& [base, fd] : claimed_) CloseClaimed(fd);
  claimed_.clear();
}

uint8_t PpdevPort::ReadStatus(uint16_t statusPort) {
  // This value is returned when the port is not claimed.
  unsigned char status = 0;
  auto it = claimed_.find(static_cast<uint16_t>(statusPort - 1));
  if (it != claimed_.end()) ::ioctl(it->second, PPRSTATUS, &status);
  return status;
}

void PpdevPort::WriteData(uint16_t dataPort, uint8_t value) {
  unsigned char data = value;
  if (auto it = claimed_.find(dataPort); it != claimed_.end()) {
    ::ioctl(it->second, PPWDATA, &data);
    return;
  }
  const std::optional<std::filesystem::path> device = Device(dataPort);
  if (!device) return;
  const int fd = OpenClaimed(*device);
  // There is no way to report a failure from here, so the byte is dropped.
  if (fd < 0) return;
  ::ioctl(fd, PPWDATA, &data);
  CloseClaimed(fd);
}

std::string PpdevPort::Describe(uint16_t dataPort) const {
  // Only looks the device up; nothing is opened or claimed for the description.
  const std::optional<std::filesystem::path> device = Device(dataPort);
  if (!device) return "kein Parallelport bei " + HexAddress(dataPort);
  return "LPT " + HexAddress(dataPort) + " " + device->string();
}

}  // namespace platform
