#pragma once
// Card record files: one CardRecord in its 1113-byte stored form, saved under
// a name edited on the prompt line and loaded through the file picker.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "commands/analyzer.h"

namespace commands {

inline constexpr const char* kRecordMask = "*.DAT";

// "l": the file picker over *.DAT and the subdirectories; the chosen file
// replaces the current record. Failures are shown with a key wait and leave
// the record as it was.
void LoadRecord(commands::Analyzer& a);

// "s": edits recordFileName on the prompt line and writes the current record
// under it, replacing the file only once the new one is complete. Esc or an
// empty name writes nothing; a failure is shown with a key wait.
void SaveRecord(commands::Analyzer& a);

}  // namespace commands
