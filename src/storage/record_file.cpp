/*
 * Loads and saves card records from the user's side and holds the byte layout they are stored in.
 * Loading runs from the file picker through the read and DecodeRecord into the analyzer's current
 * record; saving runs from the edited name through EncodeRecord to WriteFileAtomically. Both share
 * two strings in the analyzer: recordFilePath is the name used for file access, recordFileName the
 * text shown and edited. Failures end as a message on the prompt line.
 */
#include "storage/record_file.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "commands/record_file_name.h"
#include "kit/cp437.h"
#include "kit/edit_string.h"
#include "kit/pick_file.h"
#include "screen/main_screen.h"
#include "screen/pick_colours.h"
#include "storage/file_io.h"
#include "storage/file_messages.h"

namespace storage {
namespace {

// The cells take bytes 0 to 1023, one byte each. Four 16-bit fields and the length byte follow,
// and the comment's 80 bytes from 1033 on end the record at 1113.
constexpr size_t kBitCountOffset = 1024;
constexpr size_t kDecodeStartOffset = 1026;
constexpr size_t kDecodeEndOffset = 1028;
constexpr size_t kBitsPerCharOffset = 1030;
constexpr size_t kCommentLengthOffset = 1032;
constexpr size_t kCommentOffset = 1033;

// The picker's place on screen: columns 18 to 64 (three name columns), rows 6 to 16.
constexpr int kPickerLeft = 18;
constexpr int kPickerTop = 6;
constexpr int kPickerBottom = 16;
constexpr int kPickerColumns = 3;
constexpr int kAllAttributes = 63;

// The save editor: a 61-cell field from column 19 to 79 of the prompt line.
constexpr int kNameLength = 60;

constexpr const char* kNotFoundText = "Datei nicht gefunden...";
constexpr const char* kTooShortText = "Datei zu kurz: kein Karten-Datensatz (1113 Bytes)";

// Goes through uint16_t so that the shift works on plain bits: -5 is FFFB and is stored as FB FF,
// 300 is 012C and is stored as 2C 01.
void Put16(std::array<uint8_t, kRecordSize>& b, size_t offset, int16_t value) {
  auto v = static_cast<uint16_t>(value);
  b[offset] = static_cast<uint8_t>(v & 0xFF);
  b[offset + 1] = static_cast<uint8_t>(v >> 8);
}

// The cast to int16_t brings negative values back: FB FF is read as FFFB and returned as -5.
int16_t Get16(std::span<const uint8_t> b, size_t offset) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[offset] | (b[offset + 1] << 8)));
}

std::string OutOfRange(const char* field, int value, const char* range) {
  return kit::Cp437FromUtf8("Datei abgelehnt: " + std::string(field) + " " + std::to_string(value) + " nicht in " +
                            range);
}

// A missing file and a missing directory share one text; codes without words of their own here get
// the reason from GermanReason.
std::string LoadFailureText(const FileResult& failure) {
  switch (failure.runtimeCode) {
    case 2: case 3: return kNotFoundText;
    case 100: return kTooShortText;
    default: return "Datei nicht lesbar: " + GermanReason(failure);
  }
}

}  // namespace

std::array<uint8_t, kRecordSize> EncodeRecord(const core::CardRecord& record) {
  // Starts as all zeros, so the bytes behind a short comment are zero and equal records give equal
  // files.
  std::array<uint8_t, kRecordSize> b{};
  std::copy(record.bits.begin(), record.bits.end(), b.begin());
  Put16(b, kBitCountOffset, record.bitCount);
  Put16(b, kDecodeStartOffset, record.decodeStart);
  Put16(b, kDecodeEndOffset, record.decodeEnd);
  Put16(b, kBitsPerCharOffset, record.bitsPerChar);
  const size_t length = std::min<size_t>(record.comment.size(), core::kCommentMax);
  b[kCommentLengthOffset] = static_cast<uint8_t>(length);
  std::copy_n(record.comment.begin(), length, b.begin() + kCommentOffset);
  return b;
}

std::optional<std::string> DecodeRecord(std::span<const uint8_t> bytes, core::CardRecord& record) {
  if (bytes.size() < kRecordSize) return kTooShortText;
  const int16_t bitCount = Get16(bytes, kBitCountOffset);
  const int16_t bitsPerChar = Get16(bytes, kBitsPerCharOffset);
  const uint8_t commentLength = bytes[kCommentLengthOffset];
  // All three checks stand before the first write to the record, because callers may pass the live
  // one. The comment length is an unsigned byte and needs only an upper limit, which also keeps
  // the copy below inside the 1113 bytes.
  if (bitCount < 0 || bitCount > core::kCellCount) return OutOfRange("bitCount", bitCount, "0..1024");
  if (bitsPerChar < 4 || bitsPerChar > 9) return OutOfRange("bitsPerChar", bitsPerChar, "4..9");
  if (commentLength > core::kCommentMax) return OutOfRange("Kommentarlänge", commentLength, "0..80");

  std::copy_n(bytes.begin(), core::kCellCount, record.bits.begin());
  record.bitCount = bitCount;
  record.decodeStart = Get16(bytes, kDecodeStartOffset);
  record.decodeEnd = Get16(bytes, kDecodeEndOffset);
  record.bitsPerChar = bitsPerChar;
  record.comment.assign(bytes.begin() + kCommentOffset, bytes.begin() + kCommentOffset + commentLength);
  return std::nullopt;
}

// Replaces the current record with a picked file. A nonzero result from the picker or an empty
// path ends it without a message and without touching the record.
void LoadRecord(core::Analyzer& a) {
  const int listed = kit::PickFile(a.console, a.pick, kRecordMask, kAllAttributes, kPickerLeft, kPickerTop,
                                   kPickerBottom, kPickerColumns, screen::pickColours, a.recordFileName);
  // The picker gives the path as on disk; the name is shown as the program's text.
  a.recordFilePath = a.recordFileName;
  // The order matters: the path must be copied before the name is converted. An "ü" is two bytes
  // in UTF-8 but one in CP437, so opening the converted text would look for a different file.
  a.recordFileName = kit::Cp437FromUtf8(a.recordFilePath);
  if (listed != 0 || a.recordFilePath.empty()) return;
  std::vector<uint8_t> bytes;
  const FileResult read = ReadRecord(a.recordFilePath, kRecordSize, bytes);
  if (!read.ok) {
    screen::ShowPrompt(a, LoadFailureText(read), true);
    return;
  }
  // Decodes straight into the current record with no copy to fall back on, relying on DecodeRecord
  // to leave it alone when it refuses.
  if (auto refused = DecodeRecord(bytes, a.current())) screen::ShowPrompt(a, *refused, true);
}

void SaveRecord(core::Analyzer& a) {
  screen::ShowPrompt(a, "", false);
  // Names keep the case they are typed in: Linux tells "card.dat" from "CARD.DAT".
  const kit::EditFlags flags{.forceUpperCase = false, .cursorAtEnd = true, .insertMode = true, .clearOnFirstChar = true};
  // With an error code current_path does not throw; if the working directory cannot be determined
  // it returns an empty path, and the offer is made with that.
  std::error_code noWorkingDir;
  const commands::OfferedName offered =
      commands::OfferName(a.recordFilePath, std::filesystem::current_path(noWorkingDir), kNameLength);
  a.recordFileName = offered.text;
  // A nonzero result means the edit was given up. Both early returns come before recordFilePath is
  // set, so a cancel keeps the last path, although recordFileName already holds the new offer.
  if (kit::EditString(a.console, "Datei schreiben: ", 2, 2, kNameLength, screen::kWhiteOnBlue, screen::kEditFieldAttr,
                      screen::kEditControlAttr, flags, a.recordFileName))
    return;
  if (a.recordFileName.empty()) return;  // nothing to write to: a cancel
  // The path is derived from the offer together with the edited text. It stays set even when the
  // write fails, so the next save makes its offer from it.
  a.recordFilePath = commands::SavePath(offered, a.recordFileName);
  const auto stored = EncodeRecord(a.current());
  const FileResult written = WriteFileAtomically(a.recordFilePath, std::vector<uint8_t>(stored.begin(), stored.end()));
  if (!written.ok) screen::ShowPrompt(a, "Datei nicht geschrieben: " + GermanReason(written), true);
}

}  // namespace storage
