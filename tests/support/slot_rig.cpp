/*
 * Gives screen rows as UTF-8, so tests can compare them with plain literals.
 */
#include "support/slot_rig.h"

#include "tui/kit/cp437.h"

namespace testing_support {

std::string SlotRig::Row(int row) const { return kit::Cp437ToUtf8(screen.RowText(row)); }

bool SlotRig::DataWindowShows(const std::string& text) const {
  // Rows are searched one by one: text wrapped across two is not found.
  for (int row = 18; row <= 24; ++row)
    if (Row(row).find(text) != std::string::npos) return true;
  return false;
}

std::string ScriptRig::Row(int row) const { return kit::Cp437ToUtf8(screen.RowText(row)); }

}  // namespace testing_support
