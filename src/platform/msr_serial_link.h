#pragma once
// A reader-writer behind a serial port (a USB-serial adapter's /dev/ttyUSBn
// or /dev/ttyACMn, or any terminal device): 9600 baud, 8 data bits, no
// parity, one stop bit, raw bytes.

#include <memory>

#include "devices/msr_link.h"

namespace platform {

class MsrSerialLink : public devices::MsrLink {
 public:
  // Takes an open, non-blocking terminal descriptor and sets the line up;
  // none (and the descriptor closed) when the line cannot be set up.
  static std::unique_ptr<MsrSerialLink> Adopt(int fd);
  ~MsrSerialLink() override;
  MsrSerialLink(const MsrSerialLink&) = delete;
  MsrSerialLink& operator=(const MsrSerialLink&) = delete;

  bool Send(std::span<const uint8_t> bytes) override;
  bool Receive(devices::MsrBytes& into, int timeoutMs) override;
  void Flush() override;

 private:
  explicit MsrSerialLink(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform
