#pragma once
// Rows of a text screen as a golden picture: the text (UTF-8) and the colours,
// one letter per cell, each letter standing for a palette attribute named in
// a legend. An attribute the legend does not name shows as '?'.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tui/kit/cp437.h"
#include "tui/kit/text_screen.h"

namespace screen_testing {

using Legend = std::vector<std::pair<char, uint8_t>>;

struct Picture {
  std::vector<std::string> text;
  std::vector<std::string> colours;
};

// Columns col1..col2 of rows row1..row2.
inline Picture Take(const kit::TextScreen& s, const Legend& legend, int row1, int row2, int col1 = 1, int col2 = 80) {
  Picture picture;
  for (int row = row1; row <= row2; ++row) {
    picture.text.push_back(kit::Cp437ToUtf8(s.RowText(row).substr(col1 - 1, col2 - col1 + 1)));
    std::string colours;
    for (int col = col1; col <= col2; ++col) {
      char letter = '?';
      for (const auto& [name, attr] : legend)
        if (attr == s.At(col, row).attr) letter = name;
      colours += letter;
    }
    picture.colours.push_back(colours);
  }
  return picture;
}

}  // namespace screen_testing
