#pragma once
// What kind of card a decoded track comes from, and its fields. The kinds are
// one table of layouts (payment cards on tracks 1 to 3, driving licences), so
// a new kind of card is one entry there.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace decode {

// What a field's value is, beyond its text: the output adds what follows from it.
enum class FieldRole {
  Text,         // shown as it is
  CardNumber,   // masked unless asked for; Luhn check and card family
  Expiry,       // YYMM
  ServiceCode,  // three digits with their meanings
  Country,      // ISO 3166 numeric, with its name where known
  Currency,     // ISO 4217 numeric, with its name where known
};

struct FieldMeaning {
  const char* key;    // the JSON member: "pan", "expiry", "country_code", ...
  const char* label;  // German, for the text output: "Kartennummer", "gültig bis", ...
  FieldRole role;
};

struct CardLayout {
  const char* kind;      // the JSON kind: "iso7813_track2", ...
  const char* card;      // German: "Zahlungskarte", "Führerschein"
  const char* standard;  // "ISO 7813", "AAMVA"
  int track;
  const char* pattern;             // the whole text, sentinels included; one group per field
  std::vector<FieldMeaning> fields;   // in the order of the pattern's groups
  // Checks the pattern cannot make, on the text and the fields' values in
  // that order; null: none.
  bool (*plausible)(std::string_view text, const std::vector<std::string>& values);
};

// Every layout, in the order they are tried.
const std::vector<CardLayout>& CardLayouts();

struct CardField {
  const FieldMeaning* meaning;  // what the field is, from its layout
  std::string value;            // CP437 as on the card; blanks around it trimmed
  size_t offset;                // where the value starts in the track's text
};

// Characters [offset, offset + length) of a track's text.
struct TextSpan {
  size_t offset = 0;
  size_t length = 0;
};

struct CardFields {
  const CardLayout* layout = nullptr;  // null: no layout fits
  std::vector<CardField> fields;       // the fields the track holds, in layout order; empty ones left out
  // Where card numbers stand in the text: the layout's own, or on an unknown
  // track every run of 12 or more digits (a damaged payment track still holds
  // most of its number).
  std::vector<TextSpan> cardNumbers;
};

// The layout's kind, or "unknown".
const char* CardKindName(const CardFields& fields);

// Identifies a track from its decoded text, sentinels included ("%B...?" or
// ";...?"): the first layout whose pattern and checks fit.
CardFields IdentifyCard(std::string_view text);

}  // namespace decode
