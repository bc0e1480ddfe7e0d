/*
 * Converts a card record to its fixed-size stored form and back. Encoding cannot fail: it cuts an
 * overlong comment and leaves unused bytes zero. Decoding checks the size and the limited fields
 * before it touches the record, so a refused input changes nothing. Both directions share the
 * offsets and the low-byte-first helpers, and must be changed together.
 */
#include "storage/record_codec.h"

#include <algorithm>

#include "tui/kit/cp437.h"
#include "storage/little_endian.h"

namespace storage {
namespace {

using namespace model;

// Joined as UTF-8 and converted once at the end, since field names may hold umlauts. A bit count
// of 1025 gives "Datei abgelehnt: Bitanzahl 1025 nicht in 0..1024".
std::string OutOfRange(const char* field, int value, const char* range) {
  return kit::Cp437FromUtf8("Datei abgelehnt: " + std::string(field) + " " + std::to_string(value) + " nicht in " +
                            range);
}

// Restores the sign that the unsigned helper drops: the bytes FF FF read as 65535 and become -1.
int16_t GetSigned16(std::span<const uint8_t> bytes, size_t offset) { return static_cast<int16_t>(Get16(bytes, offset)); }

}  // namespace

RecordBytes EncodeRecord(const CardRecord& record) {
  RecordBytes b{};
  std::copy(record.bits.begin(), record.bits.end(), b.begin());
  Put16(b, kBitCountOffset, static_cast<uint16_t>(record.bitCount));
  Put16(b, kDecodeStartOffset, static_cast<uint16_t>(record.decodeStart));
  Put16(b, kDecodeEndOffset, static_cast<uint16_t>(record.decodeEnd));
  Put16(b, kBitsPerCharOffset, static_cast<uint16_t>(record.bitsPerChar));
  // The length byte and the copy use the same cut length, so the decoder's upper limit accepts
  // whatever is written here.
  const size_t length = std::min<size_t>(record.comment.size(), kCommentMax);
  b[kCommentLengthOffset] = static_cast<uint8_t>(length);
  std::copy_n(record.comment.begin(), length, b.begin() + kCommentOffset);
  return b;
}

std::optional<std::string> DecodeRecord(std::span<const uint8_t> bytes, CardRecord& record) {
  if (bytes.size() < kRecordSize) return kTooShortText;
  const int16_t bitCount = GetSigned16(bytes, kBitCountOffset);
  const int16_t bitsPerChar = GetSigned16(bytes, kBitsPerCharOffset);
  const uint8_t commentLength = bytes[kCommentLengthOffset];
  // A stored count of 8000 hex or more reads as negative, hence the lower bound.
  if (bitCount < 0 || bitCount > kCellCount) return OutOfRange("Bitanzahl", bitCount, "0..1024");
  if (bitsPerChar < 4 || bitsPerChar > 9) return OutOfRange("Bits pro Zeichen", bitsPerChar, "4..9");
  if (commentLength > kCommentMax) return OutOfRange("Kommentarlänge", commentLength, "0..80");

  std::copy_n(bytes.begin(), kCellCount, record.bits.begin());
  record.bitCount = bitCount;
  record.decodeStart = GetSigned16(bytes, kDecodeStartOffset);
  record.decodeEnd = GetSigned16(bytes, kDecodeEndOffset);
  record.bitsPerChar = bitsPerChar;
  record.comment.assign(bytes.begin() + kCommentOffset, bytes.begin() + kCommentOffset + commentLength);
  return std::nullopt;
}

}  // namespace storage
