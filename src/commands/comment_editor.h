#pragma once
// Editing the current record's comment in place on the comment line.

#include "commands/analyzer.h"

namespace commands {

// The comment in a 69-cell field behind "Kommentar: " on row 24; insert mode,
// the cursor behind the text, the first typed character replacing it all.
// Accepting stores the edited text (at most 68 characters), Esc keeps the old one.
void EditComment(commands::Analyzer& a);

}  // namespace commands
