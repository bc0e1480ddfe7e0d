#pragma once
// A reader-writer behind the kernel's hidraw device (/dev/hidrawN): each
// read gives one 64-byte input report; each write is one output report after
// the report number 0 (the device numbers none).

#include "devices/msr_link.h"

namespace platform {

class MsrHidLink : public devices::MsrLink {
 public:
  // Takes ownership of an open, non-blocking descriptor.
  explicit MsrHidLink(int fd) : fd_(fd) {}
  ~MsrHidLink() override;
  MsrHidLink(const MsrHidLink&) = delete;
  MsrHidLink& operator=(const MsrHidLink&) = delete;

  bool Send(std::span<const uint8_t> bytes) override;
  bool Receive(devices::MsrBytes& into, int timeoutMs) override;
  void Flush() override;

 private:
  // Appends the payload of every report waiting now; false on an error.
  bool ReadWaitingReports(devices::MsrBytes& into);
  int fd_;
};

}  // namespace platform
