#pragma once
// VORNIK.INI in the current directory: read or created at start-up, rewritten
// by the port dialog.

#include "core/analyzer.h"
#include "storage/file_io.h"

namespace storage {

// Reads the settings (creating the file with the defaults when it cannot be
// opened) and makes the stored port pair the active one. A file shorter than
// one record ends the program with runtime error 100, the file untouched.
void LoadSettings(core::Analyzer& a);

// Copies the active port pair into the settings and rewrites the file. A
// failure is returned for the caller to report; the old file then stays.
[[nodiscard]] FileResult SaveSettings(core::Analyzer& a);

}  // namespace storage
