#include "tui/app/refresh.h"

#include "tui/app/bindings.h"
#include "tui/screen/decoded_display.h"
#include "tui/screen/main_screen.h"

namespace app {

decode::RecordDecoding DecodingOf(const model::Session& session) {
  return decode::DecodeForView(session.current(), session.view, session.decodeMemory);
}

void ShowStatus(const model::Session& session, const decode::RecordDecoding& decoding, kit::TextScreen& screen) {
  screen::ShowStatus(screen, {.record = session.current(),
                              .bufferNumber = session.currentBuffer,
                              .keyBar = KeyBarFor(session.view),
                              .decoded = decoding.track,
                              .bpi = decoding.bpi,
                              .lastCode = session.lastCode});
}

void RefreshAll(model::Session& session, kit::TextScreen& screen) {
  session.decodeMemory = decode::Remember(session.current(), session.decodeMemory);
  const decode::RecordDecoding decoding = DecodingOf(session);
  screen::ShowBitField(screen, session.current());
  screen::ShowDecoded(screen, session.current().bitsPerChar, decoding.format, decoding.track);
  ShowStatus(session, decoding, screen);
}

}  // namespace app
