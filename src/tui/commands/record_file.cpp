#include "tui/commands/record_file.h"
#include "tui/commands/prompt.h"
#include "tui/commands/record_file_name.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "tui/kit/cp437.h"
#include "tui/kit/edit_string.h"
#include "tui/kit/pick_file.h"
#include "tui/screen/main_screen.h"
#include "tui/screen/palette.h"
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

ClosingKey LoadRecord(const Io& io, model::PickListState& pick, model::RecordFileName& file, model::CardRecord& record) {
  const kit::PickFileResult listed =
      kit::PickFile(io.console, pick, kRecordMask, kAllAttributes, kPicker, screen::pickColours, file.text);
  // The picker gives the path as on disk; the name is shown as the program's text.
  file.path = file.text;
  file.text = kit::Cp437FromUtf8(file.path);
  if (listed != kit::PickFileResult::kListed || file.path.empty()) return {};
  std::vector<uint8_t> bytes;
  const FileResult read = storage::ReadFileStart(file.path, model::kRecordSize, bytes);
  if (!read.ok) {
    return ShowPrompt(io, LoadFailureText(read), true);
  }
  if (auto refused = storage::DecodeRecord(bytes, record)) return ShowPrompt(io, *refused, true);
  return {};
}

ClosingKey SaveRecord(const Io& io, model::RecordFileName& file, const model::CardRecord& record) {
  ShowPrompt(io, "", false);
  // Names keep the case they are typed in: Linux tells "card.dat" from "CARD.DAT".
  const kit::EditFlags flags{.forceUpperCase = false, .cursorAtEnd = true, .insertMode = true, .clearOnFirstChar = true};
  std::error_code noWorkingDir;
  const OfferedName offered = OfferName(file.path, std::filesystem::current_path(noWorkingDir), kNameLength);
  file.text = offered.text;
  if (kit::EditString(io.console, "Datei schreiben: ", {2, 2, kNameLength, screen::kPromptLineEdit}, flags, file.text))
    return {};
  if (file.text.empty()) return {};  // nothing to write to: a cancel
  file.path = SavePath(offered, file.text);
  const auto stored = storage::EncodeRecord(record);
  const FileResult written =
      storage::WriteFileAtomically(file.path, std::vector<uint8_t>(stored.begin(), stored.end()));
  if (!written.ok) return ShowPrompt(io, "Datei nicht geschrieben: " + GermanReason(written), true);
  return {};
}

}  // namespace commands
