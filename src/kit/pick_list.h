#pragma once
// The pick list of the text-window kit: a (framed) list of items chosen with
// the cursor keys, a click or type-ahead search. The screen under it is given
// back when it closes.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kit/console.h"

namespace kit {

// Item text, frame, header, highlighted item, and the two attributes of the
// marked-item mode (not offered here).
using PickColours = std::array<uint8_t, 6>;

// What ended a list (the numbers are the kit's own codes for them).
enum class PickExit { kNone = 0, kLeft = 8, kSelected = 9 };
inline constexpr PickExit kPickSelected = PickExit::kSelected;
inline constexpr PickExit kPickLeft = PickExit::kLeft;

inline constexpr int kPickSearchLength = 16;

// The settings and the outcome shared by every pick list of a run.
struct PickListState {
  PickExit pickExitCommand = PickExit::kNone;  // what ended the last list
  int pickSearchMode = 1;   // 1: typed characters search the item texts; 0: they do nothing
};

// The text of item n, n counted from 1 (CP437).
using ItemText = std::function<std::string(int item)>;

// Shows itemCount items in the rectangle col1, row1, col2, row2 (absolute;
// with framed the frame lies on its edge), cut down to the rows the items
// need, with `choice` highlighted first (1 when out of range). Runs until an
// item is selected (Enter, a click on the highlighted item) or the list is
// left (Esc, right button); choice is then the highlighted item and
// state.pickExitCommand says which. Returns false, changing nothing, when
// there is nothing to show or the rectangle cannot hold a list.
// With columns above 1 the items stand row by row in that many columns, and
// Left and Right move between them.
bool PickList(Console& console, PickListState& state, const ItemText& itemText, int itemCount, int col1,
              int row1, int col2, int row2, bool framed, const PickColours& colours, std::string_view header,
              int& choice, int columns = 1);

// Leading blanks skipped, item text begins with `typed`, regardless of case.
bool ItemBeginsWith(std::string_view itemText, std::string_view typed);

}  // namespace kit
