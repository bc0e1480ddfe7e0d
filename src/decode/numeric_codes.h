#pragma once
// German names of the numeric country (ISO 3166) and currency (ISO 4217)
// codes a track 3 carries, for the common ones.

#include <string>
#include <string_view>

namespace decode {

// "Deutschland" for "276"; empty for a code the table does not name.
std::string CountryName(std::string_view code);

// "Euro" for "978"; empty for a code the table does not name.
std::string CurrencyName(std::string_view code);

}  // namespace decode
