/*
 * Encodes one track's text as card cells: each byte becomes a code by subtracting the format's
 * character offset, an LRC is appended when the text ends in '?', and the codes are laid down with
 * their parity bit behind the leading zeros. A refusal returns before any cell is written, so no
 * half-built record gets out. The sentinel search runs last, over the finished cells.
 */
#include "decode/track_building.h"

#include <vector>

#include "decode/char_decoding.h"
#include "decode/char_encoding.h"
#include "decode/format.h"
#include "decode/sentinels.h"
#include "model/view_options.h"

namespace decode {

namespace {

const model::ViewOptions kView{};

TrackBuild Refused(std::string why) { return {{}, std::move(why)}; }

// The length of the UTF-8 sequence that starts with lead (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

int DefaultLeadingZeros(int track) { return track == 2 ? 22 : 61; }

TrackBuild BuildTrack(std::string_view text, int track, int leadingZeros) {
  const int16_t bitsPerChar = track == 1 ? 7 : 5;
  const model::DecodeFormat format = FormatFor(bitsPerChar, model::DecodeFormat{});
  const int dataBits = bitsPerChar - 1;
  const char* set = track == 1 ? "Leerzeichen bis _" : "0 bis ?";

  std::vector<int16_t> data;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const int code = byte - format.charOffset;
    // A code has to fit the data bits, 0 to 15 on tracks 2 and 3 and 0 to 63 on track 1, or it
    // would spill into the parity bit.
    if (byte >= 0x80 || code < 0 || code >= (1 << dataBits)) {
      const size_t length = std::min(SequenceLength(byte), text.size() - i);
      return Refused("Zeichen \"" + std::string(text.substr(i, length)) + "\" an Stelle " +
                     std::to_string(data.size() + 1) + " gehört nicht zum Zeichensatz von Spur " +
                     std::to_string(track) + " (" + set + ")");
    }
    data.push_back(static_cast<int16_t>(code));
    ++i;
  }
  if (data.empty()) return Refused("Der Text der Spur ist leer");
  if (text.back() == '?') {  // the end sentinel of both codings: the LRC follows it
    int16_t lrc = 0;
    // Start and end sentinel count too: ";1?" has the codes 11, 1 and 15, which give 5. Parity is
    // added later, so it stays out of the sum and the LRC gets its own.
    for (int16_t d : data) lrc = static_cast<int16_t>(lrc ^ d);
    data.push_back(lrc);
  }

  const int trackBits = static_cast<int>(data.size()) * bitsPerChar;
  if (leadingZeros + trackBits > model::kCellCount) {
    return Refused("Die Spur passt mit " + std::to_string(leadingZeros) + " führenden Nullen nicht in " +
                   std::to_string(model::kCellCount) + " Zellen");
  }
  TrackBuild build;
  model::CardRecord& r = build.record;
  r.bitsPerChar = bitsPerChar;
  int position = leadingZeros;
  for (int16_t d : data) {
    const int16_t parity = static_cast<int16_t>(EvenParity(d) << dataBits);
    CharToBits(r, kView, position, static_cast<int16_t>(d | parity));
    position += bitsPerChar;
  }
  // The track itself is known to fit; only the zeros behind it are cut short. ";1?" with its LRC
  // fills 20 cells, so 22 zeros on either side make 64.
  r.bitCount = static_cast<int16_t>(std::min(position + leadingZeros, model::kCellCount));
  FindSentinels(r, kView, format);
  return build;
}

}  // namespace decode
