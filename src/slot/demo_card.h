#pragma once
// The card the simulated slot holds at first: track 2 at 75 bpi, leading
// zeros, the characters, the LRC, zeros to the end of the stripe.

#include <cstdint>
#include <vector>

namespace slot {

inline constexpr double kDemoBitsPerInch = 75;
inline constexpr int kDemoLeadingZeros = 22;
inline constexpr const char* kDemoTrack = ";4111111111111111=2912101123400001?";

std::vector<uint8_t> DemoCardCells();

}  // namespace slot
