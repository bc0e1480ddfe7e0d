#pragma once
// Opening the link to a reader-writer by its device path. What kind of link
// it is follows from the device itself: a character device that the kernel
// files under the hidraw class (/sys/dev/char/MAJOR:MINOR/subsystem) gets
// HID reports; any other device must be a terminal (isatty) and gets a
// serial line.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "devices/msr_device.h"
#include "devices/msr_link.h"

namespace platform {

enum class MsrLinkKind { kSerial, kHid };

// The kind of link for a character device number, by its sysfs class.
MsrLinkKind MsrLinkKindOf(dev_t device, const std::filesystem::path& sysfsRoot = "/sys");

// Why a device could not be opened and what to do (German, UTF-8).
std::string MsrOpenFailureText(const std::string& path, int error, MsrLinkKind kind);

struct MsrLinkOpening {
  std::unique_ptr<devices::MsrLink> link;
  std::string failure;  // why not, in German (UTF-8, for standard error)
};

MsrLinkOpening OpenMsrLink(const std::string& path, const std::filesystem::path& sysfsRoot = "/sys");

// The reader-writer at path for track 1, 2 or 3, reset and answering.
devices::MsrOpening OpenMsrDevice(const std::string& path, int track,
                                  devices::MsrCoercivity coercivity = devices::MsrCoercivity::kHigh);

}  // namespace platform
