/*
 * Builds the German notice that asks for a bigger terminal, wrapping the request and the present
 * size separately so that the size begins a line of its own.
 */
#include "platform/size_notice.h"

#include <sstream>

namespace platform {
namespace {

std::vector<std::wstring> WrapWords(const std::wstring& text, size_t width) {
  std::vector<std::wstring> lines;
  std::wistringstream words(text);
  std::wstring word;
  std::wstring line;
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line += L' ';
      line += word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    // A word wider than the line is cut into full-width pieces: at width 10, "vergroessern." gives
    // "vergroesse" and leaves "rn." to start the next line. A width of 0 would loop forever here,
    // which the early return for cols below 1 rules out.
    for (; word.size() > width; word.erase(0, width)) lines.push_back(word.substr(0, width));
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::wstring> SizeNoticeLines(int cols, int rows, bool utf8) {
  if (cols < 1) return {};
  std::wstring times = utf8 ? L" \u00D7 " : L" x ";
  std::wstring request = utf8 ? L"Bitte das Terminal auf mindestens 80 \u00D7 25 Zeichen vergr\u00F6\u00DFern."
                              : L"Bitte das Terminal auf mindestens 80 x 25 Zeichen vergroessern.";
  std::wstring now = L"(jetzt " + std::to_wstring(cols) + times + std::to_wstring(rows) + L")";
  std::vector<std::wstring> lines = WrapWords(request, static_cast<size_t>(cols));
  for (std::wstring& line : WrapWords(now, static_cast<size_t>(cols))) lines.push_back(std::move(line));
  return lines;
}

}  // namespace platform
