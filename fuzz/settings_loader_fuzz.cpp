// Any bytes as VORNIK.INI: the decoder takes the first 91 whatever they hold,
// and what it makes of them must come back unchanged through the stored form.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "storage/settings_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < model::kSettingsSize) return 0;  // the loader refuses a short file before decoding
  std::array<uint8_t, model::kSettingsSize> record{};
  std::copy_n(data, model::kSettingsSize, record.begin());
  const model::Settings settings = storage::DecodeSettings(record);
  const auto stored = storage::EncodeSettings(settings);
  if (storage::EncodeSettings(storage::DecodeSettings(stored)) != stored) __builtin_trap();
  if (stored[10] > 80) __builtin_trap();
  return 0;
}
