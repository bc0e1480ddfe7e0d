#pragma once
// Words ordered by how near they are to a mistyped one, so a message can
// offer the likeliest meant word first.

#include <string>
#include <vector>

namespace cli {

// The words by edit distance to `typed` (letters changed, added or dropped),
// the nearest first; words as near as each other keep their order.
std::vector<std::string> NearestFirst(const std::string& typed, std::vector<std::string> words);

// The words joined with ", ".
std::string ListOf(const std::vector<std::string>& words);

}  // namespace cli
