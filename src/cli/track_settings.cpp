#include "cli/track_settings.h"

#include <algorithm>
#include <charconv>

namespace cli {

TrackValuesParse ParseTrackValues(std::string_view option, std::string_view text, std::initializer_list<int> allowed,
                                  std::string_view allowedText) {
  TrackValuesParse parse;
  const std::string prefix = std::string(option) + " " + std::string(text) + ": ";
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view pair = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const std::size_t equals = pair.find('=');
    int track = 0;
    int value = 0;
    const char* end = pair.data() + pair.size();
    const bool trackRead = equals != std::string_view::npos &&
                           std::from_chars(pair.data(), pair.data() + equals, track).ptr == pair.data() + equals;
    if (!trackRead || track < 1 || track > devices::kMsrTrackCount) {
      parse.error = prefix + "\"" + std::string(pair) + "\" ist kein SPUR=WERT mit Spur 1, 2 oder 3";
      return parse;
    }
    const auto [at, ec] = std::from_chars(pair.data() + equals + 1, end, value);
    if (ec != std::errc() || at != end || std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
      parse.error = prefix + "Spur " + std::to_string(track) + ": erlaubt sind " + std::string(allowedText);
      return parse;
    }
    if (parse.values[track - 1] != 0) {
      parse.error = prefix + "Spur " + std::to_string(track) + " ist doppelt angegeben";
      return parse;
    }
    parse.values[track - 1] = value;
  }
  return parse;
}

TrackValuesParse ParseBitsPerInch(std::string_view text) { return ParseTrackValues("--bpi", text, {75, 210}, "75 und 210"); }

devices::MsrDensities DensitiesOf(const TrackValues& bitsPerInch) {
  devices::MsrDensities densities = devices::kMsrIsoDensities;
  for (int i = 0; i < devices::kMsrTrackCount; ++i) {
    if (bitsPerInch[i] != 0) densities[i] = bitsPerInch[i] == 75 ? devices::MsrDensity::k75Bpi : devices::MsrDensity::k210Bpi;
  }
  return densities;
}

TrackValuesParse ParseBitsPerChar(std::string_view text) {
  return ParseTrackValues("--bits", text, {5, 6, 7, 8}, "5 bis 8");
}

}  // namespace cli
