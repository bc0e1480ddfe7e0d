// Any bytes as what a reader-writer answered: every answer parser must need
// more, finish within the bytes or call them malformed; a raw block it took
// must be the one the host would build from its tracks, and a finished
// answer must not depend on the bytes after it.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/msr_protocol.h"

namespace {

template <typename T>
void CheckConsumed(const platform::MsrParsed<T>& parsed, size_t size) {
  if (parsed.state == platform::MsrParse::kDone && (parsed.consumed == 0 || parsed.consumed > size)) __builtin_trap();
}

void CheckRawBlock(std::span<const uint8_t> bytes, bool withStatus) {
  const auto parsed = platform::ParseMsrRawBlock(bytes, withStatus);
  CheckConsumed(parsed, bytes.size());
  if (parsed.state != platform::MsrParse::kDone) return;
  const auto again = platform::ParseMsrRawBlock(bytes.first(parsed.consumed), withStatus);
  if (again.state != platform::MsrParse::kDone || again.value.tracks != parsed.value.tracks) __builtin_trap();
  for (const platform::MsrBytes& track : parsed.value.tracks) {
    if (track.size() > platform::kMsrMaxTrackBytes) __builtin_trap();
    const platform::MsrCells cells = platform::CellsFromRawRead(track);
    if (cells.size() != track.size() * 8) __builtin_trap();
    if (platform::MsrBytesFromCells(cells, platform::kMsrRawReadOrder) != track) __builtin_trap();
  }
  const std::optional<platform::MsrBytes> rebuilt = platform::MsrRawBlock(parsed.value.tracks);
  if (!rebuilt) __builtin_trap();
  const auto fromRebuilt = platform::ParseMsrRawBlock(*rebuilt, false);
  if (fromRebuilt.state != platform::MsrParse::kDone || fromRebuilt.value.tracks != parsed.value.tracks) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  CheckRawBlock(bytes, false);
  CheckRawBlock(bytes, true);
  CheckConsumed(platform::ParseMsrStatus(bytes), size);
  CheckConsumed(platform::ParseMsrCommunicationTest(bytes), size);
  CheckConsumed(platform::ParseMsrModel(bytes), size);
  CheckConsumed(platform::ParseMsrFirmware(bytes), size);
  CheckConsumed(platform::ParseMsrBitsPerChar(bytes), size);
  if (size > 0) platform::MsrStatusText(data[0]);
  return 0;
}
