#include "core/refresh.h"

#include "decode/char_decoding.h"
#include "decode/decoded_display.h"
#include "decode/format.h"
#include "screen/main_screen.h"

namespace core {

void SelectFormat(Analyzer& a) {
  a.format = decode::FormatFor(a.current().bitsPerChar, a.format);
  a.bpi = decode::DensityFigure(a.current().bitCount);
}

void RefreshAll(Analyzer& a) {
  SelectFormat(a);
  screen::ShowBitField(a);
  a.decoded = decode::DecodeTrack(a.current(), a.view, a.format);
  decode::ShowDecoded(a);
  screen::ShowStatus(a);
}

void ClearBitField(Analyzer& a) {
  screen::SelectBitFieldWindow(a);
  a.screen.ClearWindow();
}

void ClearDataWindow(Analyzer& a) {
  screen::SelectDataWindow(a);
  a.screen.ClearWindow();
}

void ClearBoth(Analyzer& a) {
  ClearBitField(a);
  ClearDataWindow(a);
}

}  // namespace core
