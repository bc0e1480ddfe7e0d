#pragma once
// The pick list of the text-window kit: a (framed) list of items chosen with
// the cursor keys, a click or type-ahead search. The screen under it is given
// back when it closes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tui/kit/console.h"
#include "model/pick_list_state.h"

namespace kit {

// The attributes of a list.
struct PickColours {
  uint8_t item = 0;
  uint8_t frame = 0;
  uint8_t header = 0;
  uint8_t highlight = 0;
};

using model::PickExit;
inline constexpr PickExit kPickSelected = PickExit::kSelected;
inline constexpr PickExit kPickLeft = PickExit::kLeft;

inline constexpr int kPickSearchLength = 16;

using model::PickListState;

// Where a list is shown: the rectangle col1, row1, col2, row2 (absolute; with
// framed the frame lies on its edge).
struct PickBox {
  int col1 = 1;
  int row1 = 1;
  int col2 = 1;
  int row2 = 1;
  bool framed = true;
};

// The text of item n, n counted from 1 (CP437).
using ItemText = std::function<std::string(int item)>;

// Shows itemCount items in the box, cut down to the rows the items need, with `choice` highlighted first (1 when out of range). Runs until an
// item is selected (Enter, a click on the highlighted item) or the list is
// left (Esc, right button); choice is then the highlighted item and
// state.pickExitCommand says which. Returns false, changing nothing, when
// there is nothing to show or the rectangle cannot hold a list.
// With columns above 1 the items stand row by row in that many columns, and
// Left and Right move between them.
bool PickList(Console& console, PickListState& state, const ItemText& itemText, int itemCount, const PickBox& box,
              const PickColours& colours, std::string_view header, int& choice, int columns = 1);

// Leading blanks skipped, item text begins with `typed`, regardless of case.
bool ItemBeginsWith(std::string_view itemText, std::string_view typed);

}  // namespace kit
