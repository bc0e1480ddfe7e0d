// Any bytes as what a reader-writer answered: every answer parser must need
// more, finish within the bytes or call them malformed; a raw block it took
// must be the one the host would build from its tracks, and a finished
// answer must not depend on the bytes after it.

#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/msr_protocol.h"

namespace {

template <typename T>
void CheckConsumed(const devices::MsrParsed<T>& parsed, size_t size) {
  if (parsed.state == devices::MsrParse::kDone && (parsed.consumed == 0 || parsed.consumed > size)) __builtin_trap();
}

void CheckRawBlock(std::span<const uint8_t> bytes, bool withStatus) {
  const auto parsed = devices::ParseMsrRawBlock(bytes, withStatus);
  CheckConsumed(parsed, bytes.size());
  if (parsed.state != devices::MsrParse::kDone) return;
  const auto again = devices::ParseMsrRawBlock(bytes.first(parsed.consumed), withStatus);
  if (again.state != devices::MsrParse::kDone || again.value.tracks != parsed.value.tracks) __builtin_trap();
  for (const devices::MsrBytes& track : parsed.value.tracks) {
    if (track.size() > devices::kMsrMaxTrackBytes) __builtin_trap();
    const devices::MsrCells cells = devices::CellsFromRawRead(track);
    if (cells.size() != track.size() * 8) __builtin_trap();
    if (devices::MsrBytesFromCells(cells, devices::kMsrRawReadOrder) != track) __builtin_trap();
  }
  const std::optional<devices::MsrBytes> rebuilt = devices::MsrRawBlock(parsed.value.tracks);
  if (!rebuilt) __builtin_trap();
  const auto fromRebuilt = devices::ParseMsrRawBlock(*rebuilt, false);
  if (fromRebuilt.state != devices::MsrParse::kDone || fromRebuilt.value.tracks != parsed.value.tracks) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  CheckRawBlock(bytes, false);
  CheckRawBlock(bytes, true);
  CheckConsumed(devices::ParseMsrStatus(bytes), size);
  CheckConsumed(devices::ParseMsrCommunicationTest(bytes), size);
  CheckConsumed(devices::ParseMsrModel(bytes), size);
  CheckConsumed(devices::ParseMsrFirmware(bytes), size);
  CheckConsumed(devices::ParseMsrBitsPerChar(bytes), size);
  if (size > 0) devices::MsrStatusText(data[0]);
  return 0;
}
