#pragma once
// What the three digits of a payment card's service code say.

#include <array>
#include <string>
#include <string_view>

namespace decode {

// German meaning of each digit: interchange, authorisation, allowed services.
// A digit without a defined meaning reads "unbekannt (d)".
std::array<std::string, 3> ServiceCodeMeaning(std::string_view code);

// The same meanings as stable English identifiers, for scripts:
// "international", "normal", "no_restrictions", ...; "unknown" for a digit
// without one.
std::array<std::string, 3> ServiceCodeIds(std::string_view code);

}  // namespace decode
