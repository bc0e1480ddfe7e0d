#include "cli/track_text.h"

#include <algorithm>

#include "decode/track_building.h"
#include "devices/msr_device.h"

namespace cli {

SentinelledText WithSentinels(std::string_view text, int track, int bitsPerChar) {
  const char start = bitsPerChar == 7 ? '%' : ';';
  constexpr char kEnd = '?';
  if (text.empty()) return {{}, std::nullopt, "Der Text der Spur ist leer"};
  const bool hasStart = text.front() == start;
  const bool hasEnd = text.size() > (hasStart ? 1u : 0u) && text.back() == kEnd;
  const std::string_view data = text.substr(hasStart ? 1 : 0, text.size() - (hasStart ? 1 : 0) - (hasEnd ? 1 : 0));
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == start || data[i] == kEnd) {
      return {{},
              std::nullopt,
              std::string("Spur ") + std::to_string(track) + ": \"" + data[i] + "\" an Stelle " +
                  std::to_string(i + 1 + (hasStart ? 1 : 0)) +
                  " ist ein Start- oder Endezeichen mitten in den Daten; kein Leser läse die Spur darüber hinaus"};
    }
  }
  SentinelledText result{std::string(1, start) + std::string(data) + kEnd, std::nullopt, std::nullopt};
  if (!hasStart || !hasEnd) {
    std::string added = !hasStart && !hasEnd ? std::string("Start- und Endezeichen ") + start + " " + kEnd
                        : !hasStart         ? std::string("Startzeichen ") + start
                                            : std::string("Endezeichen ") + kEnd;
    result.added = "Spur " + std::to_string(track) + ": " + added + " ergänzt: " + result.text;
  }
  return result;
}

std::optional<std::string> TooLongForTheCard(const storage::TrackCells& cells, int track, devices::MsrDensity density) {
  const auto last = std::find(cells.rbegin(), cells.rend(), 1).base();
  const std::size_t used = static_cast<std::size_t>(last - cells.begin());
  const std::size_t card = devices::MsrCardCells(density);
  if (used <= card) return std::nullopt;
  return "Spur " + std::to_string(track) + " ist mit " + std::to_string(used) + " Zellen zu lang für die Karte (" +
         std::to_string(card) + " Zellen bei " + (density == devices::MsrDensity::k210Bpi ? "210" : "75") + " bpi)";
}

TextTrack BuildTextTrack(std::string_view text, int track, int bitsPerChar, int leadingZeros,
                         devices::MsrDensity density) {
  const int width = bitsPerChar ? bitsPerChar : track == 1 ? 7 : 5;
  if (width != 5 && width != 7) {
    return {{}, std::nullopt, "Spur " + std::to_string(track) + ": aus Text lassen sich nur 5- und 7-Bit-Spuren bauen"};
  }
  const SentinelledText sentinelled = WithSentinels(text, track, width);
  if (sentinelled.error) return {{}, std::nullopt, sentinelled.error};
  // The builder's coding follows its track number: 1 is the 7-bit one.
  const decode::TrackBuild build = decode::BuildTrack(sentinelled.text, width == 7 ? 1 : 2, leadingZeros);
  if (build.error) {
    // The builder names the track whose coding it used; another width on
    // this track is said first.
    const bool isoWidth = width == (track == 1 ? 7 : 5);
    const std::string which = "Spur " + std::to_string(track) + " mit " + std::to_string(width) + " Bit: ";
    return {{}, std::nullopt, isoWidth ? *build.error : which + *build.error};
  }
  if (std::optional<std::string> tooLong = TooLongForTheCard(storage::CellsOf(build.record), track, density)) {
    return {{}, std::nullopt, tooLong};
  }
  return {build.record, sentinelled.added, std::nullopt};
}

}  // namespace cli
