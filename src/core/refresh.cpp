#include "core/refresh.h"

#include "decode/char_decoding.h"
#include "decode/decoded_display.h"
#include "decode/format.h"
#include "screen/main_screen.h"

namespace core {

void RefreshAll(Analyzer& a) {
  decode::SelectFormat(a);
  screen::ShowBitField(a);
  decode::DecodeTrack(a);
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
