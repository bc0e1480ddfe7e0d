#pragma once
// Card record files: one CardRecord in its 1113-byte stored form, saved under
// a name edited on the prompt line and loaded through the file picker.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "tui/commands/closing_key.h"
#include "tui/commands/io.h"
#include "model/card_record.h"
#include "model/pick_list_state.h"
#include "model/record_file_name.h"

namespace commands {

inline constexpr const char* kRecordMask = "*.DAT";

// "l": the file picker over *.DAT and the subdirectories, opened on the
// file name; the chosen file becomes the file name and replaces the record.
// Failures are shown with a key wait and leave the record as it was; the
// answer to that wait is returned.
ClosingKey LoadRecord(const Io& io, model::PickListState& pick, model::RecordFileName& file, model::CardRecord& record);

// "s": edits the file name on the prompt line and writes the record under it, replacing the file only once the new one is complete. Esc or an
// empty name writes nothing; a failure is shown with a key wait, whose answer
// is returned.
ClosingKey SaveRecord(const Io& io, model::RecordFileName& file, const model::CardRecord& record);

}  // namespace commands
