#include "decode/card_fields.h"

#include <regex>

#include "decode/pan.h"

namespace decode {

const char* CardKindName(CardKind kind) {
  switch (kind) {
    case CardKind::Iso7813Track1: return "iso7813_track1";
    case CardKind::Iso7813Track2: return "iso7813_track2";
    case CardKind::AamvaTrack1: return "aamva_track1";
    case CardKind::AamvaTrack2: return "aamva_track2";
    case CardKind::AamvaTrack3: return "aamva_track3";
    case CardKind::Unknown: break;
  }
  return "unknown";
}

namespace {

// The layouts, start and end sentinel included. Fixed-width fields of the
// licence tracks are cut by the groups; variable ones end at '^'.
const std::regex& IsoTrack1() {
  static const std::regex r(R"(%B(\d{1,19})\^([^^]{0,26})\^(\d{4})(\d{3})[^?]*\?)");
  return r;
}
const std::regex& IsoTrack2() {
  static const std::regex r(R"(;(\d{1,19})=(\d{4})(\d{3})[^?]*\?)");
  return r;
}
const std::regex& AamvaTrack1() {
  static const std::regex r(R"(%([A-Z]{2})([^^?]{1,13})\^([^^?]{1,35})\^([^^?]{0,29})\^?\?)");
  return r;
}
const std::regex& AamvaTrack2() {
  static const std::regex r(R"(;(\d{6})(\d{1,13})=(\d{4})(\d{8})(\d{0,5})\?)");
  return r;
}
const std::regex& AamvaTrack3() {
  static const std::regex r(
      R"(%(\d)(.)(.{11})(.{2})(.{10})(.{4})([12MF])(\d{3})(\d{3})(.{3})(.{3})[^?]*\?)");
  return r;
}

// Licence issuers have identification numbers 604425 and 636000 to 636062.
bool IsLicenceIssuer(const std::string& number) {
  const int n = std::stoi(number);
  return n == 604425 || (n >= 636000 && n <= 636062);
}

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

CardFields Licence(CardKind kind, const std::smatch& m, std::initializer_list<const char*> names) {
  CardFields fields{kind, std::nullopt, {}};
  size_t group = 1;
  for (const char* name : names) {
    const std::string value = Trimmed(m[group++].str());
    if (!value.empty()) fields.licence.emplace_back(name, value);
  }
  return fields;
}

CardFields Payment(CardKind kind, std::string pan, std::string name, std::string expiry, std::string serviceCode) {
  PaymentFields p;
  p.luhnOk = LuhnOk(pan);
  p.issuer = IssuerFamily(pan);
  p.pan = std::move(pan);
  p.name = std::move(name);
  p.expiry = std::move(expiry);
  p.serviceCode = std::move(serviceCode);
  return {kind, std::move(p), {}};
}

}  // namespace

CardFields IdentifyCard(std::string_view text) {
  const std::string t(text);
  std::smatch m;
  if (std::regex_match(t, m, AamvaTrack2()) && IsLicenceIssuer(m[1].str())) {
    return Licence(CardKind::AamvaTrack2, m,
                   {"issuer_number", "licence_number", "expiry", "birth_date", "licence_overflow"});
  }
  if (std::regex_match(t, m, IsoTrack2())) {
    return Payment(CardKind::Iso7813Track2, m[1].str(), {}, m[2].str(), m[3].str());
  }
  if (std::regex_match(t, m, IsoTrack1())) {
    return Payment(CardKind::Iso7813Track1, m[1].str(), Trimmed(m[2].str()), m[3].str(), m[4].str());
  }
  if (std::regex_match(t, m, AamvaTrack1())) {
    return Licence(CardKind::AamvaTrack1, m, {"state", "city", "name", "address"});
  }
  if (std::regex_match(t, m, AamvaTrack3())) {
    return Licence(CardKind::AamvaTrack3, m,
                   {"version", "security_version", "postal_code", "class", "restrictions", "endorsements", "sex",
                    "height", "weight", "hair", "eyes"});
  }
  return {};
}

}  // namespace decode
