#include "readers/character_reader.h"

namespace readers {

std::string NothingReadText() {
  return "nichts gelesen: die Karte ist vielleicht nicht nach ISO codiert (Hotel-, Fahr- und Zutrittskarten oft "
         "nicht); ein Leser für Rohdaten liest sie (Tonkopf: --reader alsa:, MSR605: --reader msr:)";
}

CharacterSwipe Checked(CharacterSwipe swipe) {
  if (!swipe.fault && swipe.swipe.tracks.empty()) swipe.fault = NothingReadText();
  return swipe;
}

}  // namespace readers
