// Any bytes as HID reports from a reader-writer, and as a message to send
// through them: a report gives at most its own payload, and a message split
// into reports comes back whole from their packets.

#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/msr_hid_framing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  for (size_t at = 0; at < size; at += devices::kMsrHidReportSize) {
    const auto report = bytes.subspan(at, std::min(devices::kMsrHidReportSize, size - at));
    const std::optional<devices::MsrHidPacket> packet = devices::MsrHidPacketFromReport(report);
    if (packet && (packet->payload.size() > devices::kMsrHidMaxPayload || packet->payload.size() >= report.size())) {
      __builtin_trap();
    }
  }

  const std::vector<devices::MsrHidReport> reports = devices::MsrHidReportsFromMessage(bytes);
  devices::MsrBytes joined;
  for (size_t i = 0; i < reports.size(); ++i) {
    const std::optional<devices::MsrHidPacket> packet = devices::MsrHidPacketFromReport(reports[i]);
    if (!packet || packet->first != (i == 0) || packet->last != (i + 1 == reports.size())) __builtin_trap();
    joined.insert(joined.end(), packet->payload.begin(), packet->payload.end());
  }
  if (joined != devices::MsrBytes(bytes.begin(), bytes.end())) __builtin_trap();
  return 0;
}
