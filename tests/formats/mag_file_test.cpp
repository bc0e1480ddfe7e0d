/*
 * Checks how Flipper Mag files are recognised and which ones are refused, with the German reason
 * for it.
 */
#include "formats/mag_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MagFile, IsKnownByItsFirstLineOnly) {
  // Blank lines, spaces and CRLF endings before and after the header do not matter, but a comment
  // sign in front of it does.
  EXPECT_TRUE(formats::IsMagFile("\n  \r\nFiletype: Flipper Mag device\r\nVersion: 1\n"));
  EXPECT_FALSE(formats::IsMagFile("# Filetype: Flipper Mag device\n"));
  EXPECT_FALSE(formats::IsMagFile("0000110101\n"));
  EXPECT_FALSE(formats::IsMagFile(""));
}

struct Refused {
  const char* name;
  const char* text;
  const char* error;  // what the message holds
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class MagFileRefused : public testing::TestWithParam<Refused> {};

// A refusal gives no tracks at all, and its message puts the file's name before the reason. The
// error is asserted first because it is dereferenced below.
TEST_P(MagFileRefused, WithItsReason) {
  const formats::InputReading r = formats::TracksFromMag("x.mag", GetParam().text);
  ASSERT_TRUE(r.error);
  EXPECT_TRUE(r.tracks.empty());
  EXPECT_NE(r.error->find(std::string("x.mag: ") + GetParam().error), std::string::npos) << *r.error;
}

// A track line with nothing or just a space after its colon counts as empty. The last case pins
// only the track's name, since letters do not belong on track 2.
INSTANTIATE_TEST_SUITE_P(
    Files, MagFileRefused,
    testing::Values(
        Refused{"OtherVersion", "Filetype: Flipper Mag device\nVersion: 2\nTrack 2: ;123?\n", "Version 2"},
        Refused{"NoTrack", "Filetype: Flipper Mag device\nVersion: 1\nTrack 1: \nTrack 2:\nTrack 3: \n", "enthält keine Spur"},
        Refused{"MaskedNumber", "Filetype: Flipper Mag device\nVersion: 1\nTrack 2: ;555555******4444=2705?\n",
                "Track 2: die Kartennummer ist maskiert"},
        Refused{"NotTheTracksCharacters", "Filetype: Flipper Mag device\nVersion: 1\nTrack 2: ;12AB?\n", "Track 2: "}),
    [](const testing::TestParamInfo<Refused>& p) { return std::string(p.param.name); });

}  // namespace
