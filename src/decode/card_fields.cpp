#include "decode/card_fields.h"

#include <regex>

#include "decode/pan.h"

namespace decode {

namespace {

bool MonthOk(const std::string& yymm) {
  const int month = std::stoi(yymm.substr(2, 2));
  return month >= 1 && month <= 12;
}

// Track 2 holds at most 40 characters, the LRC among them.
constexpr size_t kTrack2Text = 39;

// Licence issuers have identification numbers 604425 and 636000 to 636062:
// a number starting so is a licence's, never a payment card's.
bool LicenceIssuer(std::string_view digits) {
  if (digits.size() < 6) return false;
  const int n = std::stoi(std::string(digits.substr(0, 6)));
  return n == 604425 || (n >= 636000 && n <= 636062);
}

bool PaymentTrack1Plausible(std::string_view, const std::vector<std::string>& v) {
  return MonthOk(v[2]) && !LicenceIssuer(v[0]);
}

// A longer text is a track 3 whose country and currency would read as a date.
bool PaymentTrack2Plausible(std::string_view text, const std::vector<std::string>& v) {
  return MonthOk(v[1]) && text.size() <= kTrack2Text && !LicenceIssuer(v[0]);
}

bool LicenceTrack2Plausible(std::string_view, const std::vector<std::string>& v) { return LicenceIssuer(v[0]); }

constexpr FieldRole kText = FieldRole::Text;

// Fixed-width fields are cut by the groups; variable ones end at a separator.
// The payment tracks are tried before the licence track 1, and the licence
// track 2 before the payment track 2, whose shape it shares; a payment layout
// never takes a licence issuer's number. A licence track 2 in the standard's
// form may end with a separator before its end sentinel.
const std::vector<CardLayout> kLayouts = {
    {"aamva_track2", "Führerschein", "AAMVA", 2, R"(;(\d{6})(\d{1,13})=(\d{4})(\d{8})(\d{0,5})=?\?)",
     {{"issuer_number", "Herausgeber", kText},
      {"licence_number", "Nummer", kText},
      {"expiry", "gültig bis", kText},
      {"birth_date", "geboren", kText},
      {"licence_overflow", "Nummer (Fortsetzung)", kText}},
     LicenceTrack2Plausible},
    {"iso7813_track2", "Zahlungskarte", "ISO 7813", 2, R"(;(\d{12,19})=(\d{4})(\d{3})[^?]*\?)",
     {{"pan", "Kartennummer", FieldRole::CardNumber},
      {"expiry", "gültig bis", FieldRole::Expiry},
      {"service_code", "Servicecode", FieldRole::ServiceCode}},
     PaymentTrack2Plausible},
    {"iso4909_track3", "Zahlungskarte", "ISO 4909", 3,
     R"(;(\d{2})(\d{12,19})=(\d{3})(\d{3})(\d)(\d{4})(\d{4})(\d{4})(\d{2})(\d)[^?]*\?)",
     {{"format_code", "Formatcode", kText},
      {"pan", "Kontonummer", FieldRole::CardNumber},
      {"country_code", "Land", FieldRole::Country},
      {"currency_code", "Währung", FieldRole::Currency},
      {"currency_exponent", "Währungsexponent", kText},
      {"amount_per_cycle", "Betrag je Zyklus", kText},
      {"amount_remaining", "Restbetrag im Zyklus", kText},
      {"cycle_begin", "Zyklusbeginn", kText},
      {"cycle_length", "Zykluslänge", kText},
      {"retry_count", "PIN-Fehlversuche", kText}},
     nullptr},
    {"iso7813_track1", "Zahlungskarte", "ISO 7813", 1, R"(%B(\d{12,19})\^([^^]{0,26})\^(\d{4})(\d{3})[^?]*\?)",
     {{"pan", "Kartennummer", FieldRole::CardNumber},
      {"name", "Name", kText},
      {"expiry", "gültig bis", FieldRole::Expiry},
      {"service_code", "Servicecode", FieldRole::ServiceCode}},
     PaymentTrack1Plausible},
    {"aamva_track1", "Führerschein", "AAMVA", 1, R"(%([A-Z]{2})([^^?]{1,13})\^([^^?]{1,35})\^([^^?]{0,29})\^?\?)",
     {{"state", "Staat", kText}, {"city", "Ort", kText}, {"name", "Name", kText}, {"address", "Adresse", kText}},
     nullptr},
    {"aamva_track3", "Führerschein", "AAMVA", 3,
     R"(%([^?^])(.)(.{11})(.{2})(.{10})(.{4})([12MF])(\d{3})(\d{3})(.{3})(.{3})[^?]*\?)",
     {{"version", "Version", kText},
      {"security_version", "Sicherheitsversion", kText},
      {"postal_code", "PLZ", kText},
      {"class", "Klasse", kText},
      {"restrictions", "Auflagen", kText},
      {"endorsements", "Zusätze", kText},
      {"sex", "Geschlecht", kText},
      {"height", "Größe", kText},
      {"weight", "Gewicht", kText},
      {"hair", "Haare", kText},
      {"eyes", "Augen", kText}},
     nullptr},
};

const std::vector<std::regex>& Patterns() {
  static const std::vector<std::regex> patterns = [] {
    std::vector<std::regex> list;
    for (const CardLayout& layout : kLayouts) list.emplace_back(layout.pattern);
    return list;
  }();
  return patterns;
}

// Where a value stands once the blanks around it are gone.
TextSpan TrimmedSpan(const std::string& s, size_t offset) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {offset, 0};
  return {offset + first, s.find_last_not_of(' ') - first + 1};
}

CardFields FromMatch(const CardLayout& layout, const std::smatch& m, const std::string& text) {
  CardFields result;
  result.layout = &layout;
  for (size_t i = 0; i < layout.fields.size(); ++i) {
    if (!m[i + 1].matched) continue;
    const TextSpan span = TrimmedSpan(m[i + 1].str(), static_cast<size_t>(m.position(i + 1)));
    if (span.length == 0) continue;
    result.fields.push_back({&layout.fields[i], text.substr(span.offset, span.length), span.offset});
    if (layout.fields[i].role == FieldRole::CardNumber) result.cardNumbers.push_back(span);
  }
  return result;
}

// Runs of 12 digits or more: a damaged card number may fail its check digit
// or have gained a digit, and still gives most of it away. A licence number
// is no card number.
std::vector<TextSpan> LikelyCardNumbers(const std::string& text) {
  std::vector<TextSpan> spans;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end - i >= kCardNumberMin && !LicenceIssuer(std::string_view(text).substr(i, end - i))) {
      spans.push_back({i, end - i});
    }
    i = end;
  }
  return spans;
}

}  // namespace

const std::vector<CardLayout>& CardLayouts() { return kLayouts; }

const char* CardKindName(const CardFields& fields) { return fields.layout ? fields.layout->kind : "unknown"; }

CardFields IdentifyCard(std::string_view text) {
  const std::string t(text);
  std::smatch m;
  for (size_t i = 0; i < kLayouts.size(); ++i) {
    if (!std::regex_match(t, m, Patterns()[i])) continue;
    const CardLayout& layout = kLayouts[i];
    if (layout.plausible) {
      std::vector<std::string> values;
      for (size_t g = 1; g <= layout.fields.size(); ++g) values.push_back(m[g].str());
      if (!layout.plausible(text, values)) continue;
    }
    return FromMatch(layout, m, t);
  }
  CardFields unknown;
  unknown.cardNumbers = LikelyCardNumbers(t);
  return unknown;
}

}  // namespace decode
