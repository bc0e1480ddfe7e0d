#pragma once
// What kind of card a decoded track comes from, and its fields: payment cards
// (ISO 7813 tracks 1 and 2) and driving licences (AAMVA tracks 1 to 3).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace decode {

enum class CardKind { Iso7813Track1, Iso7813Track2, AamvaTrack1, AamvaTrack2, AamvaTrack3, Unknown };

// "iso7813_track1" ... "unknown".
const char* CardKindName(CardKind kind);

struct PaymentFields {
  std::string pan;          // unmasked; masking is the caller's choice
  bool luhnOk = false;
  std::string issuer;       // empty when no family fits the prefix
  std::string name;         // track 1 only
  std::string expiry;       // YYMM
  std::string serviceCode;  // three digits
};

struct CardFields {
  CardKind kind = CardKind::Unknown;
  std::optional<PaymentFields> payment;  // the ISO 7813 kinds
  // The AAMVA kinds: (name, value) in track order, names as in the JSON output
  // ("state", "city", "issuer_number", "birth_date", ...), blanks trimmed.
  std::vector<std::pair<std::string, std::string>> licence;
};

// Identifies a track from its decoded text, sentinels included ("%B...?" or
// ";...?"). Anything that fits no known layout is CardKind::Unknown.
CardFields IdentifyCard(std::string_view text);

}  // namespace decode
