/*
 * Turns a service code into three German texts, one table per digit position. ServiceCodeMeaning
 * picks the digits and DigitMeaning looks each up, so the same digit can mean different things by
 * position.
 */
#include "decode/service_code.h"

namespace decode {

namespace {

// Meaning per digit value 0..9; nullptr where the value is not assigned.
using DigitMeanings = std::array<const char*, 10>;

constexpr DigitMeanings kInterchange = {
    nullptr, "international", "international mit Chip", nullptr, nullptr, "national",
    "national mit Chip", "privat", nullptr, "Test"};

constexpr DigitMeanings kAuthorisation = {
    "normal", nullptr, "online beim Herausgeber", nullptr,
    "online beim Herausgeber, außer bei bilateraler Vereinbarung", nullptr, nullptr, nullptr, nullptr, nullptr};

constexpr DigitMeanings kServices = {"PIN erforderlich",
                                     "ohne Einschränkung",
                                     "nur Waren und Dienstleistungen",
                                     "nur Geldautomat, mit PIN",
                                     "nur Bargeld",
                                     "nur Waren und Dienstleistungen, mit PIN",
                                     "ohne Einschränkung, PIN wo möglich",
                                     "nur Waren und Dienstleistungen, PIN wo möglich",
                                     nullptr,
                                     nullptr};

std::string DigitMeaning(const DigitMeanings& table, char digit) {
  // The range test comes first because the digit becomes the array index; a nullptr entry falls
  // through to the unknown text, as a non-digit does.
  if (digit >= '0' && digit <= '9' && table[digit - '0']) return table[digit - '0'];
  return std::string("unbekannt (") + digit + ")";
}

}  // namespace

std::array<std::string, 3> ServiceCodeMeaning(std::string_view code) {
  // A missing digit becomes '?', which reads "unbekannt (?)", so short or empty codes still give
  // three texts.
  const char d1 = code.size() > 0 ? code[0] : '?';
  const char d2 = code.size() > 1 ? code[1] : '?';
  const char d3 = code.size() > 2 ? code[2] : '?';
  // For "201" this gives "international mit Chip", "normal" and "ohne Einschränkung"; characters
  // after the third are ignored.
  return {DigitMeaning(kInterchange, d1), DigitMeaning(kAuthorisation, d2), DigitMeaning(kServices, d3)};
}

}  // namespace decode
