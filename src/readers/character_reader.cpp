/*
 * Gives a swipe with neither track nor fault a fault text, so callers need test only that field; a
 * track marked unread still counts as a track.
 */
#include "readers/character_reader.h"

namespace readers {

CharacterSwipe Checked(CharacterSwipe swipe, const std::string& readerSays) {
  if (!swipe.fault && swipe.swipe.tracks.empty()) {
    swipe.fault = "nichts gelesen" + (readerSays.empty() ? "" : " (" + readerSays + ")") +
                  ": die Karte ist vielleicht nicht nach ISO codiert (Hotel-, Fahr- und Zutrittskarten oft nicht); "
                  "ein Leser für Rohdaten liest sie (Tonkopf: --reader alsa:, MSR605: --reader msr:)";
  }
  return swipe;
}

}  // namespace readers
