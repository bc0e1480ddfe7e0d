#pragma once
// Readable, stable names for the cases of a parameterised test: ctest lists
// them the same way on every run, and -R can select them.

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// A case's description as a test name: letters and digits kept, every other
// character an underscore.
inline std::string CaseName(std::string_view description) {
  std::string name;
  for (char ch : description) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

}  // namespace testing_support
