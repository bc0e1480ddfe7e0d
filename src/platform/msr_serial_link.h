#pragma once
// A reader-writer behind a serial port (a USB-serial adapter's /dev/ttyUSBn
// or /dev/ttyACMn, or any terminal device): 9600 baud, 8 data bits, no
// parity, one stop bit, raw bytes. The line's settings from before are put
// back when the link closes.

#include <termios.h>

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
  MsrSerialLink(int fd, const termios& before) : fd_(fd), before_(before) {}
  int fd_;
  termios before_;
};

}  // namespace platform
