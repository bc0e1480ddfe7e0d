/*
 * Cuts a message into fixed-size reports and takes a single report apart again, with the same
 * header masks in both directions. No state is kept between reports, so putting the payloads of
 * several packets together is up to the caller.
 */
#include "devices/msr_hid_framing.h"

#include <algorithm>

namespace devices {
namespace {

constexpr uint8_t kFirstPacket = 0x80;
constexpr uint8_t kLastPacket = 0x40;
constexpr uint8_t kLengthMask = 0x3F;

}  // namespace

std::vector<MsrHidReport> MsrHidReportsFromMessage(std::span<const uint8_t> message) {
  std::vector<MsrHidReport> reports;
  std::size_t pos = 0;
  // The body runs once even for an empty message. 200 bytes give payloads of 63, 63, 63 and 11
  // with headers BF, 3F, 3F and 4B.
  do {
    const std::size_t length = std::min(kMsrHidMaxPayload, message.size() - pos);
    MsrHidReport report{};
    report[0] = static_cast<uint8_t>(length);
    if (pos == 0) report[0] |= kFirstPacket;
    if (pos + length == message.size()) report[0] |= kLastPacket;
    std::copy_n(message.begin() + pos, length, report.begin() + 1);
    reports.push_back(report);
    pos += length;
  } while (pos < message.size());
  return reports;
}

std::optional<MsrHidPacket> MsrHidPacketFromReport(std::span<const uint8_t> report) {
  if (report.empty()) return std::nullopt;
  const std::size_t length = report[0] & kLengthMask;
  if (1 + length > report.size()) return std::nullopt;
  return MsrHidPacket{(report[0] & kFirstPacket) != 0, (report[0] & kLastPacket) != 0,
                      MsrBytes(report.begin() + 1, report.begin() + 1 + length)};
}

}  // namespace devices
