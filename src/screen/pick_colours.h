#pragma once
// The attributes of every pick list and file picker of the program.

#include "kit/pick_list.h"

namespace screen {

// Item text white on blue, frame and header light magenta on blue, highlight
// yellow on cyan; the last two belong to a marked-item mode not used here.
inline constexpr kit::PickColours pickColours = {0x1F, 0x1D, 0x1D, 0x3E, 0x17, 0x71};

}  // namespace screen
