#pragma once
// A reader-writer behind the kernel's hidraw device (/dev/hidrawN): each
// read gives one 64-byte input report; each write is one output report after
// the report number 0 (the device numbers none). Where the device does not
// take an output report, the same report goes as a feature report. The reset
// that cancels a pending read goes as a feature report first, the path the
// MSR605X's vendor software takes, and as an output report where that fails.

#include <span>

#include "devices/msr_link.h"

namespace platform {

// Sends one numbered report as a feature report; false when it did not go.
using HidFeatureSender = bool (*)(int fd, std::span<const uint8_t> numbered);
bool SendHidFeatureReport(int fd, std::span<const uint8_t> numbered);

class MsrHidLink : public devices::MsrLink {
 public:
  // Takes ownership of an open, non-blocking descriptor.
  explicit MsrHidLink(int fd, HidFeatureSender sendFeature = SendHidFeatureReport);
  ~MsrHidLink() override;
  MsrHidLink(const MsrHidLink&) = delete;
  MsrHidLink& operator=(const MsrHidLink&) = delete;

  bool Send(std::span<const uint8_t> bytes) override;
  bool SendCancel(std::span<const uint8_t> bytes) override;
  bool Receive(devices::MsrBytes& into, int timeoutMs) override;
  void Flush() override;

 private:
  // Appends the payload of every report waiting now; false on an error.
  bool ReadWaitingReports(devices::MsrBytes& into);
  // Each report of the message by the first way that takes it.
  bool SendReports(std::span<const uint8_t> bytes, bool featureFirst);
  int fd_;
  HidFeatureSender sendFeature_;
};

}  // namespace platform
