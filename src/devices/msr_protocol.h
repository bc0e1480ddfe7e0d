#pragma once
// The command language of MSR605/MSR206-class magnetic-stripe reader-writers:
// every command is ESC and a letter, answers are short ESC sequences or a data
// block with the three tracks. Pure functions only: what goes over the wire
// and what came back, no I/O.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace devices {

using MsrBytes = std::vector<uint8_t>;
using MsrCells = std::vector<uint8_t>;  // one F2F cell per element, 0 or 1

inline constexpr uint8_t kMsrEsc = 0x1B;
inline constexpr int kMsrTrackCount = 3;
inline constexpr std::size_t kMsrMaxTrackBytes = 255;

// The status byte that ends the device's answers.
enum class MsrStatus : uint8_t {
  kOk = 0x30,
  kReadWriteError = 0x31,
  kCommandFormatError = 0x32,
  kInvalidCommand = 0x34,
  kSwipeError = 0x39,  // card pulled too fast or too slow
};
// Erase and density settings answer ESC A when they fail.
inline constexpr uint8_t kMsrRefused = 'A';

// The erase select byte for one track (1, 2 or 3): 0, 2 or 4; the device
// takes sums of them for several tracks.
uint8_t MsrEraseSelect(int track);
// The select byte for several tracks (index 0 is track 1): with others,
// track 1 adds 1 (1 and 2: 3, all: 7); none chosen: none.
std::optional<uint8_t> MsrEraseSelectOf(const std::array<bool, kMsrTrackCount>& tracks);

// Recording density of one track.
enum class MsrDensity { k75Bpi, k210Bpi };
// The byte after ESC b: D2/4B for track 2, A1/A0 for track 1, C1/C0 for track 3.
uint8_t MsrDensityCode(int track, MsrDensity density);

// The field the head writes with: a high-coercivity field also writes
// low-coercivity cards, a low one leaves high-coercivity cards as they are.
enum class MsrCoercivity { kHigh, kLow };

MsrBytes MsrResetCommand();
MsrBytes MsrCommunicationTestCommand();
MsrBytes MsrModelCommand();
MsrBytes MsrFirmwareCommand();
MsrBytes MsrRawReadCommand();
MsrBytes MsrEraseCommand(uint8_t select);
MsrBytes MsrSetDensityCommand(int track, MsrDensity density);
MsrBytes MsrSetBitsPerCharCommand(uint8_t track1, uint8_t track2, uint8_t track3);
MsrBytes MsrSetLeadingZerosCommand(uint8_t tracks1And3, uint8_t track2);
// ESC x (high) or ESC y (low); answered by ESC 0.
MsrBytes MsrSetCoercivityCommand(MsrCoercivity coercivity);
// ESC d; answered by ESC h or ESC l.
MsrBytes MsrGetCoercivityCommand();

// The bytes of each track in a raw data block (index 0 is track 1); an empty
// vector is a track without data.
using MsrRawTracks = std::array<MsrBytes, kMsrTrackCount>;

// ESC s, then per track ESC n <length> <bytes>, then ? FS. Tracks longer than
// 255 bytes do not fit a block: none.
std::optional<MsrBytes> MsrRawBlock(const MsrRawTracks& tracks);
// ESC n and the raw block; none when a track is too long.
std::optional<MsrBytes> MsrRawWriteCommand(const MsrRawTracks& tracks);

// Parsing the answers as they arrive: a prefix of a valid answer needs more
// bytes; anything that cannot become one is malformed.
enum class MsrParse { kNeedMore, kDone, kMalformed };

template <typename T>
struct MsrParsed {
  MsrParse state = MsrParse::kNeedMore;
  T value{};
  std::size_t consumed = 0;  // bytes of the answer, when done
};

struct MsrRawAnswer {
  MsrRawTracks tracks;
  uint8_t status = 0;
};

// A raw data block. With a status (the answer to a raw read) ESC <status>
// follows the block; a failed read may also be answered by ESC <status> alone.
// An empty track comes as length 0 or as ESC + in place of the length.
MsrParsed<MsrRawAnswer> ParseMsrRawBlock(std::span<const uint8_t> bytes, bool withStatus);
// ESC <status>: the answer to a raw write, an erase or a density setting.
MsrParsed<uint8_t> ParseMsrStatus(std::span<const uint8_t> bytes);
// ESC y: the device is there. A y alone is taken too: some USB-serial
// adapters drop the ESC of the first answer.
MsrParsed<bool> ParseMsrCommunicationTest(std::span<const uint8_t> bytes);
// ESC h or ESC l: the coercivity set. The devices tested answer in lower
// case, the manual says upper case: both are taken.
MsrParsed<MsrCoercivity> ParseMsrCoercivity(std::span<const uint8_t> bytes);
// ESC <model> S: the model byte.
MsrParsed<uint8_t> ParseMsrModel(std::span<const uint8_t> bytes);
// ESC REV?X.XX: the eight characters after ESC.
MsrParsed<std::string> ParseMsrFirmware(std::span<const uint8_t> bytes);
// ESC 0 t1 t2 t3: the bits per character now set, with the status.
struct MsrBitsPerChar {
  uint8_t status = 0;
  std::array<uint8_t, kMsrTrackCount> bits{};
};
MsrParsed<MsrBitsPerChar> ParseMsrBitsPerChar(std::span<const uint8_t> bytes);

// The bit-order trap. A raw read at 8 bits per character packs the first cell
// of the stripe into the most significant bit of each byte; a raw write takes
// the first cell from the least significant bit. The last byte is padded
// with zero cells.
enum class MsrBitOrder { kMsbFirst, kLsbFirst };
inline constexpr MsrBitOrder kMsrRawReadOrder = MsrBitOrder::kMsbFirst;
inline constexpr MsrBitOrder kMsrRawWriteOrder = MsrBitOrder::kLsbFirst;
MsrCells MsrCellsFromBytes(std::span<const uint8_t> bytes, MsrBitOrder order);
MsrBytes MsrBytesFromCells(std::span<const uint8_t> cells, MsrBitOrder order);
// The two conversions the host needs: cells from a raw read, bytes for a raw write.
inline MsrCells CellsFromRawRead(std::span<const uint8_t> bytes) { return MsrCellsFromBytes(bytes, kMsrRawReadOrder); }
inline MsrBytes RawWriteBytesFromCells(std::span<const uint8_t> cells) {
  return MsrBytesFromCells(cells, kMsrRawWriteOrder);
}

// The device's status byte as one line for the prompt (German, CP437).
std::string MsrStatusText(uint8_t status);

}  // namespace devices
