#pragma once
// Real parallel ports through Linux ppdev. An address is used only when the
// kernel lists a parallel port with that base address under
// /proc/sys/dev/parport, and then only through its /dev/parportN: nothing is
// ever written to an I/O address the kernel does not know as a parallel port.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "port/parallel_port.h"
#include "platform/real_time_section.h"

namespace platform {

inline constexpr const char* kKernelParportRoot = "/proc/sys/dev/parport";
inline constexpr const char* kDeviceRoot = "/dev";

// The device file of the kernel's parallel port at this base address, looked
// up in procRoot (a directory per port, parportN, each with a base-addr file).
std::optional<std::filesystem::path> FindKernelParport(const std::filesystem::path& procRoot,
                                                       const std::filesystem::path& deviceRoot, uint16_t base);

// Why a port's device could not be used, for the prompt line (German, CP437).
std::string DeviceFailureText(const std::filesystem::path& device, int error);

class PpdevPort : public port::ParallelPort {
 public:
  explicit PpdevPort(std::filesystem::path procRoot = kKernelParportRoot,
                     std::filesystem::path deviceRoot = kDeviceRoot);
  ~PpdevPort() override;

  // The kernel has a parallel port with this base address.
  bool HasPort(uint16_t base) const { return Device(base).has_value(); }

  // Status and data registers of claimed ports only (the status register of
  // the port whose base is statusPort - 1). Data written outside a claim (the
  // reset at the end of the program) claims the port for that one write.
  uint8_t ReadStatus(uint16_t statusPort) override;
  void WriteData(uint16_t dataPort, uint8_t value) override;
  std::string Describe(uint16_t dataPort) const override;
  // Opens and claims the kernel's ports behind either address.
  std::string Claim(uint16_t dataPort, uint16_t statusPort) override;
  void Release() override;
  void BeginTimedSection() override { realTime_.Enter(); }
  void EndTimedSection() override { realTime_.Leave(); }

 private:
  std::optional<std::filesystem::path> Device(uint16_t base) const;
  // Opens and claims; returns the descriptor, or -errno.
  int OpenClaimed(const std::filesystem::path& device) const;
  static void CloseClaimed(int fd);

  std::filesystem::path procRoot_;
  std::filesystem::path deviceRoot_;
  std::map<uint16_t, int> claimed_;  // base address -> descriptor
  RealTimeSection realTime_;
};

}  // namespace platform
