// Any bytes as a card record file: the decoder must refuse or take them
// without reading outside the input, a taken record must survive its own
// stored form, and the whole redraw must cope with what a file may hold
// (any cell values, any decode window).

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/analyzer.h"
#include "core/refresh.h"
#include "storage/record_codec.h"

namespace {

class QuietTerminal : public kit::Terminal {
 public:
  bool KeyAvailable() override { return false; }
  int TakeKey() override { return 0; }
  void FlushKeys() override {}
  void Idle() override {}
  int MouseButtons() override { return 0; }
  kit::MouseReading ReadMouse() override { return {}; }
  void Beep() override {}
  void Present() override {}
};

class QuietPort : public hardware::ParallelPort {
 public:
  uint8_t ReadStatus(uint16_t) override { return 0xFF; }
  void WriteData(uint16_t, uint8_t) override {}
  std::string Describe(uint16_t) const override { return "-"; }
};

bool Same(const model::CardRecord& a, const model::CardRecord& b) {
  return a.bits == b.bits && a.bitCount == b.bitCount && a.decodeStart == b.decodeStart &&
         a.decodeEnd == b.decodeEnd && a.bitsPerChar == b.bitsPerChar && a.comment == b.comment;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  model::CardRecord record;
  if (storage::DecodeRecord(std::span<const uint8_t>(data, size), record)) return 0;

  const auto stored = storage::EncodeRecord(record);
  model::CardRecord again;
  if (storage::DecodeRecord(stored, again) || !Same(record, again)) __builtin_trap();

  static kit::TextScreen screen;
  static QuietTerminal terminal;
  static kit::Console console(screen, terminal);
  static QuietPort port;
  for (bool positiveLogic : {true, false}) {
    core::Analyzer a(console, port);
    a.current() = record;
    a.view.positiveLogic = positiveLogic;
    a.view.forwardDirection = positiveLogic;
    a.view.lsbFirst = !positiveLogic;
    core::RefreshAll(a);
  }
  return 0;
}
