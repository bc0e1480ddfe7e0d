/*
 * Sorts decoded tracks into three numbered slots and prints the slots as .mag text. One unsuitable
 * track ends the whole conversion with an error and empty text, so no partial file comes out.
 */
#include "report/mag_text.h"

#include <array>

#include "report/shown_track.h"
#include "report/track_report.h"

namespace report {

namespace {

// The layout's track; otherwise by coding, the first free of 2 and 3 for 5 bits.
int TrackNumber(const TrackResult& track, const std::array<bool, 3>& taken) {
  if (track.fields.layout) return track.fields.layout->track;
  if (track.reading.bitsPerChar == 7) return 1;
  // Depends on input order: two 5-bit tracks without a layout become 2 and 3, and a third gets 3
  // again, which MagFileText refuses as taken.
  return taken[1] ? 3 : 2;
}

}  // namespace

MagText MagFileText(const std::vector<TrackResult>& tracks, bool showPan) {
  std::array<std::string, 3> chars;
  std::array<bool, 3> taken{};
  for (size_t i = 0; i < tracks.size(); ++i) {
    const TrackResult& t = tracks[i];
    // Counts the input's position, which may differ from the slot number n found below.
    const std::string name = "Spur " + std::to_string(i + 1);
    const bool iso = t.reading.bitsPerChar == 5 || t.reading.bitsPerChar == 7;
    if (t.reading.status != decode::TrackStatus::Ok || !iso) {
      return {{}, name + ": nur fehlerfrei gelesene ISO-Spuren passen in eine .mag-Datei (" + CodingText(t.reading) +
                      ", " + CheckText(t.reading) + "; merge führt mehrere Lesungen zusammen)"};
    }
    const int n = TrackNumber(t, taken);
    if (taken[static_cast<size_t>(n - 1)]) return {{}, name + ": eine zweite Spur " + std::to_string(n) + " passt nicht in eine .mag-Datei"};
    taken[static_cast<size_t>(n - 1)] = true;
    chars[static_cast<size_t>(n - 1)] = ShowTrack(t, showPan).text;
  }
  std::string text = "Filetype: Flipper Mag device\nVersion: 1\n# Mag device track data\n";
  // A slot no track filled still gets its line, with nothing after the colon.
  for (size_t n = 0; n < chars.size(); ++n) text += "Track " + std::to_string(n + 1) + ": " + chars[n] + "\n";
  return {text, std::nullopt};
}

}  // namespace report
