#pragma once
// Card records in their 1113-byte stored form (see model/card_record.h).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/card_record.h"

namespace storage {

using RecordBytes = std::array<uint8_t, model::kRecordSize>;

// The German reason (CP437) for a file shorter than one record.
inline constexpr const char* kTooShortText = "Datei zu kurz: kein Karten-Datensatz (1113 Bytes)";

RecordBytes EncodeRecord(const model::CardRecord& record);

// Reads the first kRecordSize bytes into record. A shorter input, or a field
// outside the record's limits (bitCount 0..1024, bitsPerChar 4..9, comment
// length 0..80), leaves record untouched and returns the German reason
// (CP437) naming the field. Cells and the decode window are taken as stored.
std::optional<std::string> DecodeRecord(std::span<const uint8_t> bytes, model::CardRecord& record);

}  // namespace storage
