#pragma once
// What a terminal smaller than the 80 x 25 screen shows instead of it.

#include <string>
#include <vector>

namespace platform {

// The notice for a terminal of cols x rows, word-wrapped to cols. Without
// UTF-8 it is spelt in plain ASCII.
std::vector<std::wstring> SizeNoticeLines(int cols, int rows, bool utf8);

}  // namespace platform
