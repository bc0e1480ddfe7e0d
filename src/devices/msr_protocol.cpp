/*
 * Builds commands as byte vectors, reads answers out of a receive buffer, and converts between
 * packed bytes and single cells. The parsers keep no state: each call starts at the first byte of
 * the answer, so the caller appends new bytes to the same buffer and calls again while more is
 * needed. Once an answer is done, its consumed count says how many bytes to drop before the next
 * one. The raw block parser ends with the plain status parser, and so does the one for bits per
 * character begin with it.
 */
#include "devices/msr_protocol.h"

#include <cstdio>

#include "tui/kit/cp437.h"

namespace devices {
namespace {

constexpr uint8_t kFileSeparator = 0x1C;

MsrBytes Command(uint8_t letter, std::initializer_list<uint8_t> arguments = {}) {
  MsrBytes bytes{kMsrEsc, letter};
  bytes.insert(bytes.end(), arguments);
  return bytes;
}

// Like a malformed answer, this reports 0 bytes consumed: nothing of the buffer is used up until
// an answer is complete.
template <typename T>
MsrParsed<T> NeedMore() {
  return {MsrParse::kNeedMore, T{}, 0};
}
template <typename T>
MsrParsed<T> Malformed() {
  return {MsrParse::kMalformed, T{}, 0};
}
template <typename T>
MsrParsed<T> Done(T value, std::size_t consumed) {
  return {MsrParse::kDone, std::move(value), consumed};
}

// Whether what follows a track is there: the next track's ESC n, or the
// block's end '?'. None while those bytes have not arrived.
std::optional<bool> NextElementAt(std::span<const uint8_t> bytes, std::size_t pos, int track) {
  // After the last track one byte decides. Before that two are needed, so a single byte gives none
  // whatever it is.
  if (track == kMsrTrackCount) {
    if (pos >= bytes.size()) return std::nullopt;
    return bytes[pos] == '?';
  }
  if (pos + 1 >= bytes.size()) return std::nullopt;
  return bytes[pos] == kMsrEsc && bytes[pos + 1] == track + 1;
}

// Leaves out the refusal 'A', which ParseMsrStatus accepts on its own; a raw read answered by ESC
// A alone is therefore malformed.
bool IsFailureStatus(uint8_t status) {
  return status == static_cast<uint8_t>(MsrStatus::kReadWriteError) ||
         status == static_cast<uint8_t>(MsrStatus::kCommandFormatError) ||
         status == static_cast<uint8_t>(MsrStatus::kInvalidCommand) ||
         status == static_cast<uint8_t>(MsrStatus::kSwipeError);
}

}  // namespace

uint8_t MsrEraseSelect(int track) { return static_cast<uint8_t>(track == 1 ? 0 : track == 2 ? 2 : 4); }

std::optional<uint8_t> MsrEraseSelectOf(const std::array<bool, kMsrTrackCount>& tracks) {
  // Track 1 alone is select 0, so it cannot be a bit of its own: with others
  // it is their sum plus 1.
  const uint8_t others = static_cast<uint8_t>((tracks[1] ? 2 : 0) + (tracks[2] ? 4 : 0));
  // No track at all must not come out as 0, because 0 is the select byte that erases track 1.
  if (!tracks[0]) return others ? std::optional<uint8_t>(others) : std::nullopt;
  // Tracks 1 and 3 give 4 + 1 = 5; track 1 alone stays 0.
  return others ? static_cast<uint8_t>(others + 1) : uint8_t{0};
}

uint8_t MsrDensityCode(int track, MsrDensity density) {
  const bool high = density == MsrDensity::k210Bpi;
  switch (track) {
    case 1:
      return high ? 0xA1 : 0xA0;
    case 2:
      return high ? 0xD2 : 0x4B;
    default:
      return high ? 0xC1 : 0xC0;
  }
}

MsrBytes MsrResetCommand() { return Command('a'); }
MsrBytes MsrCommunicationTestCommand() { return Command('e'); }
MsrBytes MsrModelCommand() { return Command('t'); }
MsrBytes MsrFirmwareCommand() { return Command('v'); }
MsrBytes MsrRawReadCommand() { return Command('m'); }
MsrBytes MsrEraseCommand(uint8_t select) { return Command('c', {select}); }
MsrBytes MsrSetDensityCommand(int track, MsrDensity density) { return Command('b', {MsrDensityCode(track, density)}); }
MsrBytes MsrSetBitsPerCharCommand(uint8_t track1, uint8_t track2, uint8_t track3) {
  return Command('o', {track1, track2, track3});
}
MsrBytes MsrSetLeadingZerosCommand(uint8_t tracks1And3, uint8_t track2) { return Command('z', {tracks1And3, track2}); }
MsrBytes MsrSetCoercivityCommand(MsrCoercivity coercivity) {
  return Command(coercivity == MsrCoercivity::kHigh ? 'x' : 'y');
}
MsrBytes MsrGetCoercivityCommand() { return Command('d'); }

std::optional<MsrBytes> MsrRawBlock(const MsrRawTracks& tracks) {
  MsrBytes block{kMsrEsc, 's'};
  for (int n = 1; n <= kMsrTrackCount; ++n) {
    const MsrBytes& data = tracks[n - 1];
    // The length goes out as one byte, so this check has to come before the cast: 256 would turn
    // into 0 and the data would be taken for the next element. 255 bytes hold 2040 cells.
    if (data.size() > kMsrMaxTrackBytes) return std::nullopt;
    // A track without data still gets its ESC n and a length of 0, which keeps the three elements
    // in their fixed order.
    block.insert(block.end(), {kMsrEsc, static_cast<uint8_t>(n), static_cast<uint8_t>(data.size())});
    block.insert(block.end(), data.begin(), data.end());
  }
  block.insert(block.end(), {'?', kFileSeparator});
  return block;
}

std::optional<MsrBytes> MsrRawWriteCommand(const MsrRawTracks& tracks) {
  std::optional<MsrBytes> block = MsrRawBlock(tracks);
  if (!block) return std::nullopt;
  MsrBytes command = Command('n');
  command.insert(command.end(), block->begin(), block->end());
  return command;
}

MsrParsed<MsrRawAnswer> ParseMsrRawBlock(std::span<const uint8_t> bytes, bool withStatus) {
  using Result = MsrRawAnswer;
  if (bytes.empty()) return NeedMore<Result>();
  if (bytes[0] != kMsrEsc) return Malformed<Result>();
  if (bytes.size() < 2) return NeedMore<Result>();
  if (bytes[1] != 's') {
    // Only failures may stand without a block. ESC 0 alone is malformed here, as a successful read
    // has to bring its data.
    if (withStatus && IsFailureStatus(bytes[1])) return Done(Result{{}, bytes[1]}, 2);
    return Malformed<Result>();
  }
  Result answer;
  std::size_t pos = 2;
  for (int n = 1; n <= kMsrTrackCount; ++n) {
    // Waits for three bytes, ESC, the track number and the length, before looking at any of them.
    if (pos + 2 >= bytes.size()) return NeedMore<Result>();
    if (bytes[pos] != kMsrEsc || bytes[pos + 1] != n) return Malformed<Result>();
    pos += 2;
    // ESC + in place of the length marks an empty track; a length of 27
    // (also ESC) whose data starts with '+' is told apart by what follows.
    if (bytes[pos] == kMsrEsc && pos + 1 < bytes.size() && bytes[pos + 1] == '+') {
      // On track 1, 1B 2B 1B 02 is an empty track followed by track 2, while 1B 2B 55 40 is a
      // length of 27 with '+' as its first data byte. Without this look ahead the second case
      // would lose its data.
      const std::optional<bool> next = NextElementAt(bytes, pos + 2, n);
      if (!next) return NeedMore<Result>();
      if (*next) {
        pos += 2;
        continue;
      }
    }
    // Steps past the length byte, so pos is at the first data byte for the check and the copy.
    const std::size_t length = bytes[pos++];
    if (pos + length > bytes.size()) return NeedMore<Result>();
    answer.tracks[n - 1].assign(bytes.begin() + pos, bytes.begin() + pos + length);
    pos += length;
  }
  for (uint8_t expected : {uint8_t{'?'}, kFileSeparator}) {
    if (pos >= bytes.size()) return NeedMore<Result>();
    if (bytes[pos++] != expected) return Malformed<Result>();
  }
  if (withStatus) {
    const MsrParsed<uint8_t> status = ParseMsrStatus(bytes.subspan(pos));
    // Passes on whether the status is incomplete or malformed, but not the tracks read so far: the
    // whole block is parsed again when more bytes are there.
    if (status.state != MsrParse::kDone) return {status.state, {}, 0};
    answer.status = status.value;
    pos += status.consumed;
  }
  return Done(std::move(answer), pos);
}

MsrParsed<uint8_t> ParseMsrStatus(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return NeedMore<uint8_t>();
  if (bytes[0] != kMsrEsc) return Malformed<uint8_t>();
  if (bytes.size() < 2) return NeedMore<uint8_t>();
  const uint8_t status = bytes[1];
  // Accepts success, the refusal and the known failures; any other byte after ESC means this is no
  // status answer.
  if (status != static_cast<uint8_t>(MsrStatus::kOk) && status != kMsrRefused && !IsFailureStatus(status)) {
    return Malformed<uint8_t>();
  }
  return Done(status, 2);
}

MsrParsed<bool> ParseMsrCommunicationTest(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return NeedMore<bool>();
  if (bytes[0] == 'y') return Done(true, 1);  // some USB-serial adapters lose the ESC
  if (bytes[0] != kMsrEsc) return Malformed<bool>();
  if (bytes.size() < 2) return NeedMore<bool>();
  if (bytes[1] != 'y') return Malformed<bool>();
  return Done(true, 2);
}

MsrParsed<MsrCoercivity> ParseMsrCoercivity(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return NeedMore<MsrCoercivity>();
  if (bytes[0] != kMsrEsc) return Malformed<MsrCoercivity>();
  if (bytes.size() < 2) return NeedMore<MsrCoercivity>();
  if (bytes[1] == 'h' || bytes[1] == 'H') return Done(MsrCoercivity::kHigh, 2);
  if (bytes[1] == 'l' || bytes[1] == 'L') return Done(MsrCoercivity::kLow, 2);
  return Malformed<MsrCoercivity>();
}

MsrParsed<uint8_t> ParseMsrModel(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return NeedMore<uint8_t>();
  if (bytes[0] != kMsrEsc) return Malformed<uint8_t>();
  if (bytes.size() < 3) return NeedMore<uint8_t>();
  // The model byte before the 'S' is taken as it comes, whatever its value.
  if (bytes[2] != 'S') return Malformed<uint8_t>();
  return Done(bytes[1], 3);
}

MsrParsed<std::string> ParseMsrFirmware(std::span<const uint8_t> bytes) {
  constexpr std::size_t kVersionLength = 8;  // REV?X.XX
  const std::string prefix = "REV";
  if (bytes.empty()) return NeedMore<std::string>();
  if (bytes[0] != kMsrEsc) return Malformed<std::string>();
  // Compares as much of the prefix as has arrived, so a wrong answer such as ESC R X fails at its
  // third byte instead of waiting for all nine. The five characters after REV are not checked.
  for (std::size_t i = 0; i < prefix.size() && i + 1 < bytes.size(); ++i) {
    if (bytes[i + 1] != prefix[i]) return Malformed<std::string>();
  }
  if (bytes.size() < 1 + kVersionLength) return NeedMore<std::string>();
  return Done(std::string(bytes.begin() + 1, bytes.begin() + 1 + kVersionLength), 1 + kVersionLength);
}

MsrParsed<MsrBitsPerChar> ParseMsrBitsPerChar(std::span<const uint8_t> bytes) {
  const MsrParsed<uint8_t> status = ParseMsrStatus(bytes);
  if (status.state != MsrParse::kDone) return {status.state, {}, 0};
  MsrBitsPerChar answer{status.value, {}};
  // The three counts follow only a status of 0x30; any other accepted status is the whole answer,
  // two bytes long.
  if (status.value != static_cast<uint8_t>(MsrStatus::kOk)) return Done(answer, 2);
  if (bytes.size() < 2 + kMsrTrackCount) return NeedMore<MsrBitsPerChar>();
  for (int i = 0; i < kMsrTrackCount; ++i) answer.bits[i] = bytes[2 + i];
  return Done(answer, 2 + kMsrTrackCount);
}

MsrCells MsrCellsFromBytes(std::span<const uint8_t> bytes, MsrBitOrder order) {
  MsrCells cells;
  cells.reserve(bytes.size() * 8);
  for (uint8_t byte : bytes) {
    for (int i = 0; i < 8; ++i) {
      // The byte B0 starts with the cells 1, 0, 1, 1 when the most significant bit comes first,
      // and with 0, 0, 0, 0 the other way round.
      const int bit = order == MsrBitOrder::kMsbFirst ? 7 - i : i;
      cells.push_back(static_cast<uint8_t>((byte >> bit) & 1));
    }
  }
  return cells;
}

MsrBytes MsrBytesFromCells(std::span<const uint8_t> cells, MsrBitOrder order) {
  // Rounds up to whole bytes: 10 cells take 2 bytes, whose last 6 places stay zero. Converting
  // them back gives 16 cells, so the original count has to be kept elsewhere if it matters.
  MsrBytes bytes((cells.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (!cells[i]) continue;
    // The cells 1, 0, 1, 1 become B0 with the most significant bit first and 0D with the least
    // significant bit first. A cell with any value but 0 counts as 1.
    const int bit = order == MsrBitOrder::kMsbFirst ? 7 - static_cast<int>(i % 8) : static_cast<int>(i % 8);
    bytes[i / 8] |= static_cast<uint8_t>(1u << bit);
  }
  return bytes;
}

std::string MsrStatusText(uint8_t status) {
  switch (status) {
    case static_cast<uint8_t>(MsrStatus::kOk):
      return kit::Cp437FromUtf8("Gerät: ausgeführt, alles in Ordnung");
    case static_cast<uint8_t>(MsrStatus::kReadWriteError):
      return kit::Cp437FromUtf8("Gerät: Lese- oder Schreibfehler");
    case static_cast<uint8_t>(MsrStatus::kCommandFormatError):
      return kit::Cp437FromUtf8("Gerät: Befehl falsch aufgebaut");
    case static_cast<uint8_t>(MsrStatus::kInvalidCommand):
      return kit::Cp437FromUtf8("Gerät: unbekannter Befehl");
    case static_cast<uint8_t>(MsrStatus::kSwipeError):
      return kit::Cp437FromUtf8("Gerät: Karte zu schnell oder zu langsam durchgezogen");
    case kMsrRefused:
      return kit::Cp437FromUtf8("Gerät: Befehl abgelehnt");
    default: {
      // An unlisted status is shown by its number, for example $35, so that it can still be told
      // from others.
      char hex[8];
      std::snprintf(hex, sizeof hex, "$%02X", status);
      return kit::Cp437FromUtf8(std::string("Gerät: unbekannte Meldung ") + hex);
    }
  }
}

}  // namespace devices
