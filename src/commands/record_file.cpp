#include "commands/record_file.h"
#include "commands/prompt.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "kit/cp437.h"
#include "kit/edit_string.h"
#include "kit/pick_file.h"
#include "screen/main_screen.h"
#include "screen/palette.h"
#include "storage/file_io.h"
#include "storage/file_messages.h"
#include "storage/record_codec.h"

namespace commands {
namespace {

using storage::FileResult;
using storage::GermanReason;

// The picker's place on screen: columns 18 to 64 (three name columns), rows 6 to 16.
constexpr int kPickerLeft = 18;
constexpr int kPickerTop = 6;
constexpr int kPickerBottom = 16;
constexpr int kPickerColumns = 3;
constexpr int kAllAttributes = 63;

// The save editor: a 61-cell field from column 19 to 79 of the prompt line.
constexpr int kNameLength = 60;

constexpr const char* kNotFoundText = "Datei nicht gefunden...";

// A loaded file's absolute path can be longer than the save editor's field,
// which would cut it into another name; the path from the current
// directory then serves when it fits.
std::string OfferedName(const std::string& name) {
  if (name.size() <= kNameLength) return name;
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec) return name;
  const std::string relative = std::filesystem::path(name).lexically_relative(here).string();
  return !relative.empty() && relative.size() <= kNameLength ? relative : name;
}

std::string LoadFailureText(const FileResult& failure) {
  switch (failure.runtimeCode) {
    case 2: case 3: return kNotFoundText;
    case 100: return storage::kTooShortText;
    default: return "Datei nicht lesbar: " + GermanReason(failure);
  }
}

}  // namespace

void LoadRecord(commands::Analyzer& a) {
  const kit::PickFileResult listed = kit::PickFile(a.console, a.pick, kRecordMask, kAllAttributes, kPickerLeft, kPickerTop,
                                   kPickerBottom, kPickerColumns, screen::pickColours, a.recordFileName);
  if (listed != kit::PickFileResult::kListed || a.recordFileName.empty()) return;
  // The picker gives the path as on disk; the name is kept as the program's text.
  const std::string path = a.recordFileName;
  a.recordFileName = kit::Cp437FromUtf8(path);
  std::vector<uint8_t> bytes;
  const FileResult read = storage::ReadFileStart(path, model::kRecordSize, bytes);
  if (!read.ok) {
    ShowPrompt(a, LoadFailureText(read), true);
    return;
  }
  if (auto refused = storage::DecodeRecord(bytes, a.current())) ShowPrompt(a, *refused, true);
}

void SaveRecord(commands::Analyzer& a) {
  ShowPrompt(a, "", false);
  // Names keep the case they are typed in: Linux tells "card.dat" from "CARD.DAT".
  const kit::EditFlags flags{.forceUpperCase = false, .cursorAtEnd = true, .insertMode = true, .clearOnFirstChar = true};
  a.recordFileName = OfferedName(a.recordFileName);
  if (kit::EditString(a.console, "Datei schreiben: ", 2, 2, kNameLength, screen::kWhiteOnBlue, screen::kEditFieldAttr,
                      screen::kEditControlAttr, flags, a.recordFileName))
    return;
  if (a.recordFileName.empty()) return;  // nothing to write to: a cancel
  const auto stored = storage::EncodeRecord(a.current());
  const FileResult written =
      storage::WriteFileAtomically(kit::Cp437ToUtf8(a.recordFileName), std::vector<uint8_t>(stored.begin(), stored.end()));
  if (!written.ok) ShowPrompt(a, "Datei nicht geschrieben: " + GermanReason(written), true);
}

}  // namespace commands
