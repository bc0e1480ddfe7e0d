#include "commands/record_file.h"
#include "commands/prompt.h"
#include "commands/record_file_name.h"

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
constexpr kit::PickerPlacement kPicker = {.leftCol = 18, .topRow = 6, .bottomRow = 16, .columns = 3};
constexpr int kAllAttributes = 63;

// The save editor: a 61-cell field from column 19 to 79 of the prompt line.
constexpr int kNameLength = 60;

constexpr const char* kNotFoundText = "Datei nicht gefunden...";

std::string LoadFailureText(const FileResult& failure) {
  switch (failure.runtimeCode) {
    case 2: case 3: return kNotFoundText;
    case 100: return storage::kTooShortText;
    default: return "Datei nicht lesbar: " + GermanReason(failure);
  }
}

}  // namespace

ClosingKey LoadRecord(commands::Analyzer& a) {
  const kit::PickFileResult listed =
      kit::PickFile(a.console, a.pick, kRecordMask, kAllAttributes, kPicker, screen::pickColours, a.recordFileName);
  // The picker gives the path as on disk; the name is shown as the program's text.
  a.recordFilePath = a.recordFileName;
  a.recordFileName = kit::Cp437FromUtf8(a.recordFilePath);
  if (listed != kit::PickFileResult::kListed || a.recordFilePath.empty()) return {};
  std::vector<uint8_t> bytes;
  const FileResult read = storage::ReadFileStart(a.recordFilePath, model::kRecordSize, bytes);
  if (!read.ok) {
    return ShowPrompt(a, LoadFailureText(read), true);
  }
  if (auto refused = storage::DecodeRecord(bytes, a.current())) return ShowPrompt(a, *refused, true);
  return {};
}

ClosingKey SaveRecord(commands::Analyzer& a) {
  ShowPrompt(a, "", false);
  // Names keep the case they are typed in: Linux tells "card.dat" from "CARD.DAT".
  const kit::EditFlags flags{.forceUpperCase = false, .cursorAtEnd = true, .insertMode = true, .clearOnFirstChar = true};
  std::error_code noWorkingDir;
  const OfferedName offered = OfferName(a.recordFilePath, std::filesystem::current_path(noWorkingDir), kNameLength);
  a.recordFileName = offered.text;
  if (kit::EditString(a.console, "Datei schreiben: ", {2, 2, kNameLength, screen::kPromptLineEdit}, flags,
                      a.recordFileName))
    return {};
  if (a.recordFileName.empty()) return {};  // nothing to write to: a cancel
  a.recordFilePath = SavePath(offered, a.recordFileName);
  const auto stored = storage::EncodeRecord(a.current());
  const FileResult written =
      storage::WriteFileAtomically(a.recordFilePath, std::vector<uint8_t>(stored.begin(), stored.end()));
  if (!written.ok) return ShowPrompt(a, "Datei nicht geschrieben: " + GermanReason(written), true);
  return {};
}

}  // namespace commands
