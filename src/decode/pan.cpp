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

// Where ranges overlap the longest prefix wins, then the narrower range, then
// the earlier row.
constexpr IssuerRange kIssuerRanges[] = {
    {1, 4, 4, 13, 19, "Visa"},
    {2, 51, 55, 16, 16, "Mastercard"},
    {4, 2221, 2720, 16, 16, "Mastercard"},
    {2, 34, 34, 15, 15, "American Express"},
    {2, 37, 37, 15, 15, "American Express"},
    {4, 6011, 6011, 16, 19, "Discover"},
    {3, 644, 649, 16, 19, "Discover"},
    {2, 65, 65, 16, 19, "Discover"},
    {2, 62, 62, 16, 19, "UnionPay"},
    {2, 81, 81, 16, 19, "UnionPay"},
    {4, 3528, 3589, 16, 19, "JCB"},
    {2, 36, 36, 14, 19, "Diners Club"},
    {3, 300, 305, 14, 19, "Diners Club"},
    {2, 38, 39, 14, 19, "Diners Club"},
    {2, 50, 50, 12, 19, "Maestro"},
    {2, 56, 69, 12, 19, "Maestro"},
    {4, 2200, 2204, 16, 19, "Mir"},
    {2, 60, 60, 16, 16, "RuPay"},
    {2, 82, 82, 16, 16, "RuPay"},
    {3, 508, 508, 16, 16, "RuPay"},
    {4, 9792, 9792, 16, 16, "Troy"},
    {4, 5060, 5061, 16, 19, "Verve"},
    {4, 6500, 6500, 16, 19, "Verve"},
};

bool Fits(const IssuerRange& r, std::string_view pan) {
  if (pan.size() < r.minLength || pan.size() > r.maxLength) return false;
  int prefix = 0;
  for (int i = 0; i < r.prefixDigits; ++i) {
    if (pan[i] < '0' || pan[i] > '9') return false;
    prefix = prefix * 10 + (pan[i] - '0');
  }
  return prefix >= r.low && prefix <= r.high;
}

bool MoreSpecific(const IssuerRange& a, const IssuerRange& b) {
  if (a.prefixDigits != b.prefixDigits) return a.prefixDigits > b.prefixDigits;
  return a.high - a.low < b.high - b.low;
}

}  // namespace

std::string IssuerFamily(std::string_view pan) {
  const IssuerRange* best = nullptr;
  for (const IssuerRange& r : kIssuerRanges) {
    if (Fits(r, pan) && (!best || MoreSpecific(r, *best))) best = &r;
  }
  return best ? best->family : std::string();
}

std::pair<size_t, size_t> HiddenDigits(size_t length) {
  if (length <= 10) return {0, length};
  return {6, length - 4};
}

std::string MaskedPan(std::string_view pan) {
  std::string masked(pan);
  const auto [from, to] = HiddenDigits(pan.size());
  for (size_t i = from; i < to; ++i) masked[i] = '*';
  return masked;
}

}  // namespace decode
