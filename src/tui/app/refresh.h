#pragma once
// The redraw after every command, and what it derives from the session.

#include "decode/record_decoding.h"
#include "tui/kit/text_screen.h"
#include "model/session.h"

namespace app {

// The current record's format, bpi and decoded track under the view, as the
// screen shows them.
decode::RecordDecoding DecodingOf(const model::Session& session);

// The key bar, status line and comment line of the session with decoding.
void ShowStatus(const model::Session& session, const decode::RecordDecoding& decoding, kit::TextScreen& screen);

// The redraw after every command: bit field, decoded data, key bar, status
// and comment line of the current record, which counts as decoded from then on.
void RefreshAll(model::Session& session, kit::TextScreen& screen);

}  // namespace app
