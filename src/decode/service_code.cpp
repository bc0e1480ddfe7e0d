#include "decode/service_code.h"

namespace decode {

namespace {

// One digit value's meaning: German for people, a stable identifier for scripts.
struct DigitMeaning {
  const char* german = nullptr;  // nullptr where the value is not assigned
  const char* id = nullptr;
};

// Meaning per digit value 0..9.
using DigitMeanings = std::array<DigitMeaning, 10>;

constexpr DigitMeanings kInterchange = {{{},
                                         {"international", "international"},
                                         {"international mit Chip", "international_chip"},
                                         {},
                                         {},
                                         {"national", "national"},
                                         {"national mit Chip", "national_chip"},
                                         {"privat", "private"},
                                         {},
                                         {"Test", "test"}}};

constexpr DigitMeanings kAuthorisation = {
    {{"normal", "normal"},
     {},
     {"online beim Herausgeber", "by_issuer"},
     {},
     {"online beim Herausgeber, außer bei bilateraler Vereinbarung", "by_issuer_unless_bilateral"},
     {},
     {},
     {},
     {},
     {}}};

constexpr DigitMeanings kServices = {{{"PIN erforderlich", "pin_required"},
                                      {"ohne Einschränkung", "no_restrictions"},
                                      {"nur Waren und Dienstleistungen", "goods_and_services"},
                                      {"nur Geldautomat, mit PIN", "atm_only_pin_required"},
                                      {"nur Bargeld", "cash_only"},
                                      {"nur Waren und Dienstleistungen, mit PIN", "goods_and_services_pin_required"},
                                      {"ohne Einschränkung, PIN wo möglich", "no_restrictions_pin_if_possible"},
                                      {"nur Waren und Dienstleistungen, PIN wo möglich",
                                       "goods_and_services_pin_if_possible"},
                                      {},
                                      {}}};

constexpr std::array<const DigitMeanings*, 3> kDigits = {&kInterchange, &kAuthorisation, &kServices};

const DigitMeaning* Assigned(const DigitMeanings& table, char digit) {
  if (digit < '0' || digit > '9' || !table[digit - '0'].german) return nullptr;
  return &table[digit - '0'];
}

char DigitAt(std::string_view code, size_t i) { return i < code.size() ? code[i] : '?'; }

}  // namespace

std::array<std::string, 3> ServiceCodeMeaning(std::string_view code) {
  std::array<std::string, 3> meaning;
  for (size_t i = 0; i < kDigits.size(); ++i) {
    const DigitMeaning* m = Assigned(*kDigits[i], DigitAt(code, i));
    meaning[i] = m ? m->german : std::string("unbekannt (") + DigitAt(code, i) + ")";
  }
  return meaning;
}

std::array<std::string, 3> ServiceCodeIds(std::string_view code) {
  std::array<std::string, 3> ids;
  for (size_t i = 0; i < kDigits.size(); ++i) {
    const DigitMeaning* m = Assigned(*kDigits[i], DigitAt(code, i));
    ids[i] = m ? m->id : "unknown";
  }
  return ids;
}

}  // namespace decode
