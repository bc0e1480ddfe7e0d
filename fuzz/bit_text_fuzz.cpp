// Any bytes as a text of bits: read within its limits or refused with a
// reason, and what was read comes back unchanged through the written form.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "storage/bit_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const storage::BitTextReading reading = storage::ReadBitText(text);
  if (reading.error) {
    if (!reading.tracks.empty()) __builtin_trap();
    return 0;
  }
  if (reading.tracks.size() > storage::kMostTracks) __builtin_trap();
  for (const storage::TrackCells& cells : reading.tracks) {
    if (cells.empty() || cells.size() > storage::kMostCellsPerTrack) __builtin_trap();
    for (uint8_t cell : cells)
      if (cell > 1) __builtin_trap();
  }
  const storage::BitTextReading again = storage::ReadBitText(storage::WriteBitText(reading.tracks));
  if (again.error || again.tracks != reading.tracks) __builtin_trap();
  return 0;
}
