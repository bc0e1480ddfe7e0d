#pragma once
// The settings in their 91-byte stored form.

#include <array>
#include <cstdint>

#include "model/settings.h"

namespace storage {

using SettingsBytes = std::array<uint8_t, model::kSettingsSize>;

// Bytes after the comment's text are zero.
SettingsBytes EncodeSettings(const model::Settings& settings);
// Takes any bytes; a comment length above 80 is read as 80.
model::Settings DecodeSettings(const SettingsBytes& bytes);

}  // namespace storage
