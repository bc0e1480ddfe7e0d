#pragma once
// Where cells of no known coding could still hold a card number: runs of
// digits in ISO 5-bit or 7-bit coding with good parity, at any cell and in
// either direction. A flipped cell in a start sentinel leaves a whole number
// in cells like these.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace decode {

// A masked number shows its first six digits anyway; runs this long are rare
// in the structured cells of transit and hotel cards.
inline constexpr size_t kDigitRunMin = 6;

// Per cell: whether it belongs to a run of at least minDigits such digits.
std::vector<bool> DigitRunCells(const std::vector<uint8_t>& cells, size_t minDigits = kDigitRunMin);

}  // namespace decode
