#pragma once
// VORNIK.INI in the current directory: read or created at start-up, rewritten
// by the port dialog.

#include "model/settings.h"
#include "storage/file_io.h"

namespace storage {

inline constexpr const char* kSettingsFileName = "VORNIK.INI";

// Reads the settings, creating the file with the defaults when there is none.
// A file that exists but cannot be opened for reading and writing ends the
// program with runtime error 5, one shorter than a record with 100; the file
// then stays untouched.
model::Settings LoadSettings();

// Rewrites the file. A failure is returned for the caller to report; the old
// file then stays.
[[nodiscard]] FileResult SaveSettings(const model::Settings& settings);

}  // namespace storage
