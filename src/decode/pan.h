#pragma once
// The primary account number of a payment card: its check digit, the card
// family its prefix belongs to, and the masked form shown by default.

#include <string>
#include <string_view>

namespace decode {

// True when the digits pass the Luhn check (the last digit is the check digit).
bool LuhnOk(std::string_view digits);

// "Visa", "Mastercard", ... by prefix and length; empty when no family fits.
std::string IssuerFamily(std::string_view pan);

// The first six and the last four digits, every other digit as '*'. Numbers
// of ten digits or fewer are masked completely, so nothing is shown twice.
std::string MaskedPan(std::string_view pan);

}  // namespace decode
