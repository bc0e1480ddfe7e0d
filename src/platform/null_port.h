#pragma once
// A port with nothing behind it: writes go nowhere, the status register reads
// as an open printer port does (all lines high). Stands in until the real
// ports are wired into main.

#include "hardware/parallel_port.h"

namespace platform {

class NullPort : public hardware::ParallelPort {
 public:
  uint8_t ReadStatus(uint16_t) override { return 0xFF; }
  void WriteData(uint16_t, uint8_t) override {}
  std::string Describe(uint16_t) const override { return "kein Port angeschlossen"; }
};

}  // namespace platform
