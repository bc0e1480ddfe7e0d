#pragma once
// Editing a record's comment in place on the comment line.

#include "tui/commands/io.h"
#include "model/card_record.h"

namespace commands {

// The comment in a 69-cell field behind "Kommentar: " on row 24; insert mode,
// the cursor behind the text, the first typed character replacing it all.
// Accepting stores the edited text (at most 68 characters), Esc keeps the old one.
void EditComment(const Io& io, model::CardRecord& record);

}  // namespace commands
