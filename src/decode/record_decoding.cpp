/*
 * Derives format, density and characters from a record without changing it or the memory; the
 * caller keeps what Remember returns for the next call.
 */
#include "decode/record_decoding.h"

#include "decode/char_decoding.h"
#include "decode/format.h"

namespace decode {

RecordDecoding DecodeForView(const model::CardRecord& record, const model::ViewOptions& view,
                             const model::DecodeMemory& memory) {
  RecordDecoding decoding{.format = FormatFor(record.bitsPerChar, memory.lastFormat),
                          .bpi = DensityFigure(record.bitCount),
                          .track = {}};
  if (memory.decodedOnce) decoding.track = DecodeTrack(record, view, decoding.format);
  return decoding;
}

model::DecodeMemory Remember(const model::CardRecord& record, const model::DecodeMemory& memory) {
  // A width without a format of its own hands the previous lastFormat on, so it survives such
  // records.
  return {.lastFormat = FormatFor(record.bitsPerChar, memory.lastFormat), .decodedOnce = true};
}

}  // namespace decode
