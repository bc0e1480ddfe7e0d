/*
 * Cuts a report of fixed size into its parts by offset: status bytes at 0 to 2, lengths at 3 to 5,
 * the card kind at 6, then 110 bytes per track from 7 on, which makes 337.
 */
#include "devices/hid_swipe_report.h"

#include <algorithm>

namespace devices {

namespace {

constexpr size_t kStatusAt = 0, kLengthAt = 3, kKindAt = 6, kTracksAt = 7;

}  // namespace

std::optional<HidSwipeReport> ParseHidSwipeReport(std::span<const uint8_t> report) {
  if (report.size() != kHidSwipeReportSize) return std::nullopt;
  HidSwipeReport parsed;
  parsed.cardKind = report[kKindAt];
  for (size_t t = 0; t < 3; ++t) {
    // A length byte can say up to 255; held to the field's 110, a track cannot run into its
    // neighbour or past the report.
    const size_t length = std::min<size_t>(report[kLengthAt + t], kHidTrackField);
    const auto field = report.subspan(kTracksAt + t * kHidTrackField, length);
    parsed.tracks[t] = {report[kStatusAt + t], std::string(field.begin(), field.end())};
  }
  return parsed;
}

std::string HidCardKindText(uint8_t kind) {
  static const char* const kNames[] = {"ISO/ABA", "AAMVA",        "Führerschein Kalifornien", "leer",
                                       "anders",  "unbestimmt",   "keine"};
  if (kind < std::size(kNames)) return kNames[kind];
  return "unbekannt (" + std::to_string(kind) + ")";
}

bool IsEncryptingHidReader(uint16_t vendor, uint16_t product) {
  return vendor == 0x0801 && (product == 0x0011 || product == 0x0013 || product == 0x0014);
}

}  // namespace devices
