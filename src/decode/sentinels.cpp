/*
 * Sets and moves the decode window of a record in place, by sentinel search, by key or to a given
 * cell. The edges and the character width are plain fields of the record, so each call starts from
 * what the last one left.
 */
#include "decode/sentinels.h"

#include "decode/char_decoding.h"
#include "tui/kit/keys.h"

namespace decode {
namespace {

// All window arithmetic is signed 16-bit.
int16_t Wrap(int value) { return static_cast<int16_t>(value); }

}  // namespace

void FindSentinels(model::CardRecord& r, const model::ViewOptions& view, const model::DecodeFormat& format) {
  if (r.bitsPerChar <= 0) return;  // a damaged loaded record: no grid to search on
  // The last cell where a whole character still fits: 20 cells at width 5 give 15, and a failed
  // start search stops at 16.
  const int bound = r.bitCount - r.bitsPerChar;
  int p = 0;
  while (CharFromBits(r, view, p) != format.startSentinel && p <= bound) ++p;
  r.decodeStart = Wrap(p);
  // Starts one character later, so the start sentinel itself is never tested as the end.
  p = r.decodeStart + r.bitsPerChar;
  while (CharFromBits(r, view, p) != format.endSentinel && p <= bound) p += r.bitsPerChar;
  r.decodeEnd = Wrap(p);
}

bool ApplyWindowKey(model::CardRecord& r, uint8_t code) {
  namespace key = kit::key;
  switch (code) {
    case key::kHome:
      r.decodeStart = 0;
      return true;
    case key::kEnd:
      // The division drops a partial last character: start 7 of 100 cells at width 5 puts the end
      // at 97. A width of 0 would divide by zero.
      if (r.bitsPerChar > 0)
        r.decodeEnd = Wrap(r.decodeStart + ((r.bitCount - r.decodeStart) / r.bitsPerChar) * r.bitsPerChar);
      return true;
    case key::kLeft:
      if (r.decodeStart > 0) {
        r.decodeStart = Wrap(r.decodeStart - 1);
        r.decodeEnd = Wrap(r.decodeEnd - 1);
      }
      return true;
    case key::kRight:
      if (r.decodeStart < r.bitCount) {
        r.decodeStart = Wrap(r.decodeStart + 1);
        r.decodeEnd = Wrap(r.decodeEnd + 1);
      }
      return true;
    case key::kUp:
      if (r.decodeEnd < r.bitCount - r.bitsPerChar) r.decodeEnd = Wrap(r.decodeEnd + r.bitsPerChar);
      return true;
    case key::kDown:
      if (r.decodeEnd > r.decodeStart) r.decodeEnd = Wrap(r.decodeEnd - r.bitsPerChar);
      return true;
    case key::kPgUp:
      r.bitsPerChar = r.bitsPerChar >= 9 ? 4 : Wrap(r.bitsPerChar + 1);
      return true;
    case key::kPgDn:
      r.bitsPerChar = r.bitsPerChar <= 4 ? 9 : Wrap(r.bitsPerChar - 1);
      return true;
    default:
      return false;
  }
}

void MoveWindowToCell(model::CardRecord& r, int cell) {
  // Taken before decodeStart changes, or the old width would be lost.
  const int width = r.decodeEnd - r.decodeStart;
  r.decodeStart = Wrap(cell);
  if (r.decodeStart > r.bitCount - r.bitsPerChar) r.decodeStart = Wrap(r.bitCount - r.bitsPerChar);
  r.decodeEnd = Wrap(r.decodeStart + width);
}

}  // namespace decode
