/*
 * Parses the text that names a reader into a ReaderChoice, or into a German reason for refusing
 * it. ParseReaderChoice splits off the kind at the first colon and leaves the rest to the parser
 * for that kind, so each kind decides for itself what a comma means. Nothing is opened here, and a
 * path is only checked for being there at all. Fields that the text does not mention keep the
 * defaults of ReaderChoice.
 */
#include "cli/reader_choice.h"

#include <charconv>
#include <cstdlib>
#include <utility>

namespace cli {

namespace {

ReaderChoiceParse Accepted(ReaderKind kind, std::string path = {}) {
  ReaderChoice choice;
  choice.kind = kind;
  choice.path = std::move(path);
  return {choice, std::nullopt};
}

ReaderChoiceParse Refused(std::string_view text, const std::string& why) {
  return {{}, "Ungültiger Leser \"" + std::string(text) + "\": " + why};
}

// The whole text has to be a number: "2x", an empty text and a value too large for int give none.
// A minus sign is accepted here and left to the caller's range check.
std::optional<int> Number(std::string_view digits) {
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// PATH[,NAME=N]: the last ",NAME=" splits the path from its number, so paths
// with commas of their own stay whole.
ReaderChoiceParse WithNumber(std::string_view text, ReaderKind kind, std::string_view rest, std::string_view name,
                           int low, int high, int ReaderChoice::*field) {
  ReaderChoice choice;
  choice.kind = kind;
  // The comma and the equals sign belong to the key, so "a,b.wav,channel=2" gives the path
  // "a,b.wav" and the number 2, while a file called "channel.wav" is not split.
  const std::string key = "," + std::string(name) + "=";
  const size_t at = rest.rfind(key);
  // Without the key, at is npos and the whole rest becomes the path.
  choice.path = std::string(rest.substr(0, at));
  if (at != std::string_view::npos) {
    const std::optional<int> n = Number(rest.substr(at + key.size()));
    if (!n || *n < low || *n > high) {
      return Refused(text, std::string(name) + " muss eine Zahl von " + std::to_string(low) + " bis " +
                               std::to_string(high) + " sein");
    }
    // The caller names the member to fill, so the parser itself is not tied to channels.
    choice.*field = *n;
  }
  // Looked at after the split, so that "wav:,channel=2" is refused as well.
  if (choice.path.empty()) return Refused(text, "der Pfad fehlt");
  return {choice, std::nullopt};
}

// PATH[,track=N][,coercivity=hi|lo], the options in either order at the end,
// so paths with commas of their own stay whole.
ReaderChoiceParse MsrChoice(std::string_view text, std::string_view rest) {
  ReaderChoice choice;
  choice.kind = ReaderKind::Msr;
  // Takes options off the end one at a time until a piece is not an option; that piece and all
  // before it are the path. "/dev/a,b,track=3" gives "/dev/a,b" and track 3. As the text is read
  // from the right, the leftmost of two equal options wins.
  for (size_t comma = rest.rfind(','); comma != std::string_view::npos; comma = rest.rfind(',')) {
    const std::string_view option = rest.substr(comma + 1);
    if (option.starts_with("track=")) {
      const std::optional<int> n = Number(option.substr(6));
      if (!n || *n < 1 || *n > 3) return Refused(text, "track muss eine Zahl von 1 bis 3 sein");
      choice.track = *n;
    } else if (option.starts_with("coercivity=")) {
      const std::string_view value = option.substr(11);
      if (value != "hi" && value != "lo") return Refused(text, "coercivity muss hi oder lo sein");
      choice.coercivity = value == "hi" ? devices::MsrCoercivity::kHigh : devices::MsrCoercivity::kLow;
    } else {
      break;
    }
    rest = rest.substr(0, comma);
  }
  choice.path = std::string(rest);
  if (choice.path.empty()) return Refused(text, "der Pfad fehlt");
  return {choice, std::nullopt};
}

}  // namespace

ReaderChoiceParse ParseReaderChoice(std::string_view text) {
  if (text == "auto") return Accepted(ReaderKind::Auto);
  if (text == "sim") return Accepted(ReaderKind::Sim);
  const size_t colon = text.find(':');
  // Without a colon the kind is the whole text and the rest is empty, so a bare "wav" is told that
  // its path is missing, not that the kind is unknown.
  const std::string_view kind = text.substr(0, colon);
  const std::string_view rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  if (kind == "wav") return WithNumber(text, ReaderKind::Wav, rest, "channel", 1, 64, &ReaderChoice::channel);
  if (kind == "msr") return MsrChoice(text, rest);
  if (kind == "alsa") {
    // ALSA names carry commas themselves (hw:1,0): the whole rest is the device.
    if (rest.empty()) return Refused(text, "das Gerät fehlt");
    return Accepted(ReaderKind::Alsa, std::string(rest));
  }
  return Refused(text, "unbekannte Art (erlaubt: auto, sim, wav:, alsa:, msr:)");
}

std::string ReaderFromEnvironment() {
  const char* variable = std::getenv("MAGSTRIPE_READER");
  // An unset variable gives a null pointer, from which no string may be built; unset and empty
  // look the same to the caller.
  return variable ? variable : "";
}

// Help text kept by hand: a kind or option added to ParseReaderChoice needs its line here, and its
// name in the refusal there.
const char* ReaderForms() {
  return "  auto                   Parallelport laut Einstellungen, sonst der simulierte Kartenschlitz\n"
         "  sim                    immer der simulierte Kartenschlitz\n"
         "  wav:PFAD[,channel=N]   ein aufgenommener Durchzug (WAV), Kanal N (sonst der mit Signal)\n"
         "  alsa:GERÄT             Live-Aufnahme von einem ALSA-Gerät (alsa:default, alsa:hw:1,0)\n"
         "  msr:PFAD[,track=N][,coercivity=hi|lo]\n"
         "                         Leser/Schreiber der MSR605-Klasse (/dev/ttyUSB0, /dev/hidrawN), Spur N 1..3\n"
         "                         (Vorgabe 2), Schreiben mit hoher (Vorgabe) oder niedriger Koerzitivkraft\n";
}

}  // namespace cli
