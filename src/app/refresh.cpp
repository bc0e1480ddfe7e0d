#include "app/refresh.h"

#include "app/bindings.h"
#include "decode/char_decoding.h"
#include "decode/format.h"
#include "screen/decoded_display.h"
#include "screen/main_screen.h"

namespace app {

void SelectFormat(commands::Analyzer& a) {
  a.format = decode::FormatFor(a.current().bitsPerChar, a.format);
  a.bpi = decode::DensityFigure(a.current().bitCount);
}

void ShowStatus(commands::Analyzer& a) {
  screen::ShowStatus(a.screen, {.record = a.current(),
                                .bufferNumber = a.currentBuffer,
                                .keyBar = KeyBarFor(a.view),
                                .decoded = a.decoded,
                                .bpi = a.bpi,
                                .lastCode = a.dispatchKey});
}

void RefreshAll(commands::Analyzer& a) {
  SelectFormat(a);
  screen::ShowBitField(a.screen, a.current());
  a.decoded = decode::DecodeTrack(a.current(), a.view, a.format);
  screen::ShowDecoded(a.screen, a.current().bitsPerChar, a.format, a.decoded);
  ShowStatus(a);
}

void ClearBitField(commands::Analyzer& a) {
  screen::SelectBitFieldWindow(a.screen);
  a.screen.ClearWindow();
}

void ClearDataWindow(commands::Analyzer& a) {
  screen::SelectDataWindow(a.screen);
  a.screen.ClearWindow();
}

void ClearBoth(commands::Analyzer& a) {
  ClearBitField(a);
  ClearDataWindow(a);
}

}  // namespace app
