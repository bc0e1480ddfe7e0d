#pragma once
// The primary account number of a payment card: its length, its check digit,
// the card family its prefix belongs to, and the masked form shown by default.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace decode {

// A card number has 12 to 19 digits (the layouts' patterns say so too).
inline constexpr size_t kCardNumberMin = 12;

// True when the digits pass the Luhn check (the last digit is the check digit).
bool LuhnOk(std::string_view digits);

// "Visa", "Mastercard", ... by prefix and length; empty when no family fits.
std::string IssuerFamily(std::string_view pan);

// The digits a mask hides in a number of this length, [first, last): all but
// the first six and the last four. Numbers of ten digits or fewer are hidden
// completely, so nothing is shown twice.
std::pair<size_t, size_t> HiddenDigits(size_t length);

// The number with its hidden digits as '*'.
std::string MaskedPan(std::string_view pan);

}  // namespace decode
