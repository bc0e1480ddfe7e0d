#pragma once
// The system's failures (errno values) in German words, the one table every
// message of the program takes them from.

#include <string>

namespace kit {

// Short German words for an errno value; unknown values give their number.
std::string GermanSystemError(int err);

}  // namespace kit
