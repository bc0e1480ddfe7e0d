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

#include "platform/msr_link.h"

namespace platform {

enum class MsrLinkKind { kSerial, kHid };

// The kind of link for a character device number, by its sysfs class.
MsrLinkKind MsrLinkKindOf(dev_t device, const std::filesystem::path& sysfsRoot = "/sys");

// Why a device could not be opened and what to do (German, UTF-8).
std::string MsrOpenFailureText(const std::string& path, int error, MsrLinkKind kind);

struct MsrLinkOpening {
  std::unique_ptr<MsrLink> link;
  std::string failure;  // why not, in German (UTF-8, for standard error)
};

MsrLinkOpening OpenMsrLink(const std::string& path, const std::filesystem::path& sysfsRoot = "/sys");

}  // namespace platform
