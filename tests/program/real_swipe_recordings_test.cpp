// Published recordings of real cards, read from their WAV files as `decode`
// reads them: the documented cell stream stands whole in the one swipe found.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "flux/swipe_decoder.h"
#include "platform/wav_file.h"
#include "support/build_paths.h"

namespace {

struct RealSwipe {
  const char* name;
  const char* file;
  const char* documentedCells;
};

void PrintTo(const RealSwipe& s, std::ostream* os) { *os << s.file; }

// Extra zero cells either side of the documented stream: the lead-in and
// trailing zeros the capture ran over.
constexpr size_t kMostExtraZeros = 8;

class RealSwipeRecording : public testing::TestWithParam<RealSwipe> {};

TEST_P(RealSwipeRecording, HoldsTheDocumentedCellsWhole) {
  const RealSwipe& s = GetParam();
  const platform::WavReading wav =
      platform::ReadWav(std::filesystem::path(testing_paths::kSourceDir) / "tests/data/real-swipes" / s.file);
  ASSERT_EQ(wav.error, "");
  const flux::SwipeResult result = flux::DecodeSwipe(wav.pcm);
  ASSERT_EQ(result.swipes.size(), 1u);
  std::string cells;
  for (uint8_t v : result.swipes.front().Values()) cells += static_cast<char>('0' + v);
  const std::string documented = s.documentedCells;
  const std::string backwards(documented.rbegin(), documented.rend());
  size_t at = cells.find(documented);
  if (at == std::string::npos) at = cells.find(backwards);
  ASSERT_NE(at, std::string::npos) << cells;
  const std::string before = cells.substr(0, at);
  const std::string after = cells.substr(at + documented.size());
  EXPECT_EQ(before, std::string(before.size(), '0')) << cells;
  EXPECT_EQ(after, std::string(after.size(), '0')) << cells;
  EXPECT_LE(before.size() + after.size(), kMostExtraZeros) << cells;
}

INSTANTIATE_TEST_SUITE_P(
    MetroCards, RealSwipeRecording,
    testing::Values(
        RealSwipe{"PreValued", "metrocard-ezpay.wav",
                  "0011010111110100111111110000000000000000000000000000000000000000000011111111111111000000000000111000"
                  "1000000101000010000000001101110101111101001111111100000000000000000000000000000000000000000000111111"
                  "11111111000000000000111000100000010100001000"},
        RealSwipe{"EasyPayUnlimited", "metrocard-ezpay-unlimited.wav",
                  "0011010111110101001111110000000000000000000000000000000000000000000011111111111111000000000000111000"
                  "0110100111110010000000001101110101111101010011111100000000000000000000000000000000000000000000111111"
                  "11111111000000000000111000011010011111001000"}),
    [](const testing::TestParamInfo<RealSwipe>& p) { return std::string(p.param.name); });

}  // namespace
