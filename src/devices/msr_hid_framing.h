#pragma once
// The MSR605X carries the reader-writers' byte protocol in 64-byte HID
// reports. The first byte of a report says which packet of a message it is
// (bit 7: the first, bit 6: the last) and how many payload bytes follow
// (bits 0..5, at most 63); the rest of the report is padding.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "devices/msr_protocol.h"

namespace devices {

inline constexpr std::size_t kMsrHidReportSize = 64;
inline constexpr std::size_t kMsrHidMaxPayload = kMsrHidReportSize - 1;

using MsrHidReport = std::array<uint8_t, kMsrHidReportSize>;

struct MsrHidPacket {
  bool first = false;
  bool last = false;
  MsrBytes payload;
  bool operator==(const MsrHidPacket&) const = default;
};

// A message as reports of at most 63 payload bytes each; an empty message is
// one report with no payload.
std::vector<MsrHidReport> MsrHidReportsFromMessage(std::span<const uint8_t> message);

// One report's packet; none when the report is shorter than its length field says.
std::optional<MsrHidPacket> MsrHidPacketFromReport(std::span<const uint8_t> report);

}  // namespace devices
