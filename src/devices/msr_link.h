#pragma once
// A byte pipe to a magnetic-stripe reader-writer: a serial port, or HID
// reports that carry the same bytes.

#include <cstdint>
#include <span>

#include "devices/msr_protocol.h"

namespace devices {

class MsrLink {
 public:
  virtual ~MsrLink() = default;
  // Sends all bytes and waits until they have left; false on an I/O error.
  virtual bool Send(std::span<const uint8_t> bytes) = 0;
  // Sends the reset that cancels a command waiting for a card; links with a
  // path of their own for it (HID feature reports) take that.
  virtual bool SendCancel(std::span<const uint8_t> bytes) { return Send(bytes); }
  // Appends what arrives within timeoutMs (0: only what is there already);
  // false on an I/O error (the device went away).
  virtual bool Receive(MsrBytes& into, int timeoutMs) = 0;
  // Drops whatever the device sent and nobody read, so the next answer
  // starts clean; devices drop commands sent back to back without this.
  virtual void Flush() = 0;
};

}  // namespace devices
