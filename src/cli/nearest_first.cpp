/*
 * Ranks candidate words by edit distance to what was typed and joins a list of them into text for
 * a message.
 */
#include "cli/nearest_first.h"

#include <algorithm>
#include <numeric>

namespace cli {

namespace {

size_t EditDistance(const std::string& a, const std::string& b) {
  // A single row is enough: row[j] holds the distance from the letters of a taken so far to the
  // first j letters of b, and diagonal keeps the value that row[j - 1] had before this pass. From
  // "ab" to "b" the row goes 0 1, 1 1, 2 1, so the distance is 1.
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> NearestFirst(const std::string& typed, std::vector<std::string> words) {
  std::stable_sort(words.begin(), words.end(), [&typed](const std::string& a, const std::string& b) {
    return EditDistance(typed, a) < EditDistance(typed, b);
  });
  return words;
}

std::string ListOf(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : ", ") + w;
  return text;
}

}  // namespace cli
