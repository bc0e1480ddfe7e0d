#pragma once
// The input report a HID swipe reader of the MagTek kind (0801:0002) sends
// for one swipe: the decode status and length of tracks 1-3, the card's
// kind, then each track's characters in a field of its own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace devices {

inline constexpr size_t kHidSwipeReportSize = 337;
inline constexpr size_t kHidTrackField = 110;

struct HidTrack {
  uint8_t status = 0;  // 0: read
  std::string text;    // the characters the reader sent, as sent (sentinels or not)
};

struct HidSwipeReport {
  std::array<HidTrack, 3> tracks;
  uint8_t cardKind = 0;
};

// None when the report is not 337 bytes long.
std::optional<HidSwipeReport> ParseHidSwipeReport(std::span<const uint8_t> report);

// The card kind byte in German: "ISO/ABA", "AAMVA", ... "unbekannt (N)".
std::string HidCardKindText(uint8_t kind);

// The readers that encrypt in the head send no clear data (0801:0011, 0013, 0014).
bool IsEncryptingHidReader(uint16_t vendor, uint16_t product);

}  // namespace devices
