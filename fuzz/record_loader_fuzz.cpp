// Any bytes as a card record file: the decoder must refuse or take them
// without reading outside the input, a taken record must survive its own
// stored form, and the whole redraw must cope with what a file may hold
// (any cell values, any decode window), as must the sentinel search.

#include <cstddef>
#include <cstdint>
#include <span>

#include "decode/char_decoding.h"
#include "decode/format.h"
#include "decode/sentinels.h"
#include "tui/kit/text_screen.h"
#include "tui/screen/decoded_display.h"
#include "tui/screen/main_screen.h"
#include "storage/record_codec.h"

namespace {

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
  for (bool positiveLogic : {true, false}) {
    const model::ViewOptions view{.forwardDirection = positiveLogic, .positiveLogic = positiveLogic, .lsbFirst = !positiveLogic};
    model::CardRecord shown = record;
    const model::DecodeFormat format = decode::FormatFor(shown.bitsPerChar, {});
    const model::DecodedTrack decoded = decode::DecodeTrack(shown, view, format);
    screen::ShowBitField(screen, shown);
    screen::ShowDecoded(screen, shown.bitsPerChar, format, decoded);
    screen::ShowStatus(screen, {.record = shown,
                                .bufferNumber = 0,
                                .keyBar = {},
                                .decoded = decoded,
                                .bpi = decode::DensityFigure(shown.bitCount),
                                .lastCode = 0});
    decode::FindSentinels(shown, view, format);
  }
  return 0;
}
