#include "decode/pan.h"

#include <cstddef>

namespace decode {

bool LuhnOk(std::string_view digits) {
  if (digits.empty()) return false;
  int sum = 0;
  bool doubled = false;
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] < '0' || digits[i] > '9') return false;
    int d = digits[i] - '0';
    if (doubled) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
    sum += d;
    doubled = !doubled;
  }
  return sum % 10 == 0;
}

namespace {

// One family's prefix range over the first `prefixDigits` digits, and the
// lengths its numbers have.
struct IssuerRange {
  int prefixDigits;
  int low, high;
  size_t minLength, maxLength;
  const char* family;
};

constexpr IssuerRange kIssuerRanges[] = {
    {1, 4, 4, 13, 19, "Visa"},
    {2, 51, 55, 16, 16, "Mastercard"},
    {4, 2221, 2720, 16, 16, "Mastercard"},
    {2, 34, 34, 15, 15, "American Express"},
    {2, 37, 37, 15, 15, "American Express"},
    {4, 6011, 6011, 16, 19, "Discover"},
    {2, 65, 65, 16, 19, "Discover"},
    {3, 644, 649, 16, 19, "Discover"},
    {2, 35, 35, 16, 19, "JCB"},
    {2, 36, 36, 14, 19, "Diners Club"},
    {2, 38, 38, 14, 19, "Diners Club"},
};

}  // namespace

std::string IssuerFamily(std::string_view pan) {
  for (const IssuerRange& r : kIssuerRanges) {
    if (pan.size() < r.minLength || pan.size() > r.maxLength) continue;
    int prefix = 0;
    for (int i = 0; i < r.prefixDigits; ++i) prefix = prefix * 10 + (pan[i] - '0');
    if (prefix >= r.low && prefix <= r.high) return r.family;
  }
  return {};
}

std::string MaskedPan(std::string_view pan) {
  std::string masked(pan);
  const bool showEnds = pan.size() > 10;
  for (size_t i = 0; i < masked.size(); ++i) {
    if (!showEnds || (i >= 6 && i + 4 < masked.size())) masked[i] = '*';
  }
  return masked;
}

}  // namespace decode
