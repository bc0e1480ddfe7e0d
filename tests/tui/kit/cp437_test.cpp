#include "tui/kit/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437FromUtf8, EveryByteOutsideWellFormedUtf8IsOneQuestionMark) {
  struct Case {
    std::string utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {"Prüfung", "Pr\x81" "fung"},
      {"€uro", "?uro"},                // no such character in the code page
      {"\xFF\xFEK.DAT", "??K.DAT"},    // not UTF-8 at all
      {"A\xC0\x80" "B", "A??B"},       // overlong: no NUL slips in
      {"\xC3", "?"},                   // cut at the end
      {"\xC3(", "?("},                 // a lead byte without its continuation
      {"\xED\xA0\x80", "???"},         // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(kit::Cp437FromUtf8(c.utf8), c.cp437) << c.utf8;
}

}  // namespace
