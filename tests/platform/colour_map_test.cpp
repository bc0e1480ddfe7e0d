#include "platform/colour_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace platform {
namespace {

TEST(CursesColourForDos, MapsTheDosOrderToTheAnsiOrder) {
  // black blue green cyan red magenta brown grey, then the bright ones
  const short expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(CursesColourForDos(dos), expected[dos]) << dos;
}

struct AttributeCase {
  uint8_t attr;
  ColourDepth depth;
  CellColours expected;
};

class ColoursForAttributeTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(ColoursForAttributeTest, Maps) {
  const AttributeCase& c = GetParam();
  CellColours got = ColoursForAttribute(c.attr, c.depth);
  if (c.depth != ColourDepth::kMonochrome) {
    EXPECT_EQ(got.foreground, c.expected.foreground);
    EXPECT_EQ(got.background, c.expected.background);
  }
  EXPECT_EQ(got.bold, c.expected.bold);
  EXPECT_EQ(got.reverse, c.expected.reverse);
}

// "attr_1D_on_16_colours"
std::string AttributeCaseName(const AttributeCase& c) {
  static constexpr const char* kDepths[] = {"monochrome", "8_colours", "16_colours"};
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", c.attr);
  return std::string("attr_") + hex + "_on_" + kDepths[static_cast<int>(c.depth)];
}
void PrintTo(const AttributeCase& c, std::ostream* out) { *out << AttributeCaseName(c); }

using D = ColourDepth;
INSTANTIATE_TEST_SUITE_P(
    Table, ColoursForAttributeTest,
    ::testing::Values(
        // 16 colours: bright foregrounds as colours 8..15
        AttributeCase{0x1D, D::kSixteen, {13, 4, false, false}},  // light magenta on blue (frame)
        AttributeCase{0x3C, D::kSixteen, {9, 6, false, false}},   // light red on cyan (PosLog)
        AttributeCase{0x39, D::kSixteen, {12, 6, false, false}},  // light blue on cyan (NegLog)
        AttributeCase{0x71, D::kSixteen, {4, 7, false, false}},   // blue on light grey (ruler)
        AttributeCase{0x0F, D::kSixteen, {15, 0, false, false}},  // white on black
        AttributeCase{0x6E, D::kSixteen, {11, 3, false, false}},  // yellow on brown
        // the blink bit is ignored, the background keeps bits 4 to 6
        AttributeCase{0x9D, D::kSixteen, {13, 4, false, false}},
        AttributeCase{0xF0, D::kSixteen, {0, 7, false, false}},
        // 8 colours: a bright foreground is bold of the dark colour
        AttributeCase{0x1D, D::kEight, {5, 4, true, false}},
        AttributeCase{0x3E, D::kEight, {3, 6, true, false}},
        AttributeCase{0x71, D::kEight, {4, 7, false, false}},
        AttributeCase{0x08, D::kEight, {0, 0, true, false}},  // dark grey: bold black
        // monochrome: light backgrounds reversed, bright foregrounds bold
        AttributeCase{0x1F, D::kMonochrome, {0, 0, true, false}},  // bit field
        AttributeCase{0x3F, D::kMonochrome, {0, 0, true, true}},   // decode window
        AttributeCase{0x71, D::kMonochrome, {0, 0, false, true}},  // ruler
        AttributeCase{0x07, D::kMonochrome, {0, 0, false, false}}),
    [](const auto& param) { return AttributeCaseName(param.param); });

}  // namespace
}  // namespace platform
