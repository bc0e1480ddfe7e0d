#pragma once
// Card record files: one CardRecord in its 1113-byte stored form, saved under
// a name edited on the prompt line and loaded through the file picker.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/analyzer.h"
#include "core/card_record.h"

namespace storage {

inline constexpr size_t kRecordSize = 1113;
inline constexpr const char* kRecordMask = "*.DAT";

// The stored form: the cells, bitCount, decodeStart, decodeEnd, bitsPerChar
// (signed 16-bit little-endian), the comment's length byte and 80 comment
// bytes, zero behind the text.
std::array<uint8_t, kRecordSize> EncodeRecord(const core::CardRecord& record);

// Reads the first kRecordSize bytes into record. A shorter input, or a field
// outside the record's limits (bitCount 0..1024, bitsPerChar 4..9, comment
// length 0..80), leaves record untouched and returns the German reason
// (CP437) naming the field. Cells and the decode window are taken as stored.
std::optional<std::string> DecodeRecord(std::span<const uint8_t> bytes, core::CardRecord& record);

// "l": the file picker over *.DAT and the subdirectories; the chosen file
// replaces the current record. Failures are shown with a key wait and leave
// the record as it was.
void LoadRecord(core::Analyzer& a);

// "s": edits recordFileName on the prompt line and writes the current record
// under it, replacing the file only once the new one is complete. Esc or an
// empty name writes nothing; a failure is shown with a key wait.
void SaveRecord(core::Analyzer& a);

}  // namespace storage
