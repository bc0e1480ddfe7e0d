#include "cli/reader_choice.h"

#include <charconv>
#include <initializer_list>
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

std::optional<int> Number(std::string_view digits) {
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// A number a reader form may end with: ",NAME=N", N from low to high.
struct NumberOption {
  std::string_view name;
  int low;
  int high;
  int ReaderChoice::*field;
};

// PATH[,NAME=N]...: the options are taken off the end one by one, so paths
// with commas of their own stay whole.
ReaderChoiceParse WithNumbers(std::string_view text, ReaderKind kind, std::string_view rest,
                              std::initializer_list<NumberOption> options) {
  ReaderChoice choice;
  choice.kind = kind;
  for (bool found = true; found;) {
    found = false;
    for (const NumberOption& option : options) {
      const std::string key = "," + std::string(option.name) + "=";
      const size_t at = rest.rfind(key);
      if (at == std::string_view::npos || rest.find(',', at + 1) != std::string_view::npos) continue;
      const std::optional<int> n = Number(rest.substr(at + key.size()));
      if (!n || *n < option.low || *n > option.high) {
        return Refused(text, std::string(option.name) + " muss eine Zahl von " + std::to_string(option.low) + " bis " +
                                 std::to_string(option.high) + " sein");
      }
      choice.*option.field = *n;
      rest = rest.substr(0, at);
      found = true;
    }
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
  const std::string_view kind = text.substr(0, colon);
  const std::string_view rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  if (kind == "wav") {
    return WithNumbers(text, ReaderKind::Wav, rest,
                       {{"channel", 1, 64, &ReaderChoice::channel}, {"swipe", 1, kMostSwipes, &ReaderChoice::swipe}});
  }
  if (kind == "msr") return WithNumbers(text, ReaderKind::Msr, rest, {{"track", 1, 3, &ReaderChoice::track}});
  if (kind == "alsa") {
    // ALSA names carry commas themselves (hw:1,0): the whole rest is the device.
    if (rest.empty()) return Refused(text, "das Gerät fehlt");
    return Accepted(ReaderKind::Alsa, std::string(rest));
  }
  return Refused(text, "unbekannte Art (erlaubt: auto, sim, wav:, alsa:, msr:)");
}

const char* ReaderForms() {
  return "  auto                   Parallelport laut Einstellungen, sonst der simulierte Kartenschlitz\n"
         "  sim                    immer der simulierte Kartenschlitz\n"
         "  wav:PFAD[,channel=N][,swipe=N]\n"
         "                         ein aufgenommener Durchzug (WAV), Kanal N (sonst der mit Signal),\n"
         "                         Durchzug N der Aufnahme (Vorgabe 1)\n"
         "  alsa:GERÄT             Live-Aufnahme von einem ALSA-Gerät (alsa:default, alsa:hw:1,0)\n"
         "  msr:PFAD[,track=N]     Leser/Schreiber der MSR605-Klasse (/dev/ttyUSB0, /dev/hidrawN), Spur N 1..3 (Vorgabe 2)\n";
}

}  // namespace cli
