/*
 * Turns the text that names a reader into a ReaderChoice or a German refusal quoting that text.
 * The part before the first colon picks the kind; for wav and msr the remainder goes through
 * WithOptions, which peels options off its end and keeps what is left as the path. Each option
 * carries its own check, so the peeling loop knows nothing of the values. No device or file is
 * touched.
 */
#include "readers/reader_choice.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <utility>

namespace readers {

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

// The whole text must be one decimal number that fits an int: "2x", an empty text and an
// overflowing value all give none.
std::optional<int> Number(std::string_view digits) {
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// An option a reader form may end with: ",NAME=VALUE". `take` stores the
// value in the choice, or says why it is not allowed.
struct ReaderOption {
  std::string_view name;
  // Gets what follows the "=", which may be empty; a returned text becomes the reason in the
  // refusal.
  std::function<std::optional<std::string>(std::string_view value, ReaderChoice& choice)> take;
};

// ",NAME=N", N from low to high.
ReaderOption NumberOption(std::string_view name, int low, int high, int ReaderChoice::*field) {
  // Captures by copy because the lambda outlives this call. The name is still a view, so its
  // characters must live on, as those of a literal do.
  return {name, [=](std::string_view value, ReaderChoice& choice) -> std::optional<std::string> {
            const std::optional<int> n = Number(value);
            if (!n || *n < low || *n > high) {
              return std::string(name) + " muss eine Zahl von " + std::to_string(low) + " bis " +
                     std::to_string(high) + " sein";
            }
            choice.*field = *n;
            return std::nullopt;
          }};
}

// ",coercivity=hi" or ",coercivity=lo".
ReaderOption CoercivityOption() {
  return {"coercivity", [](std::string_view value, ReaderChoice& choice) -> std::optional<std::string> {
            if (value != "hi" && value != "lo") return "coercivity muss hi oder lo sein";
            choice.coercivity = value == "hi" ? devices::MsrCoercivity::kHigh : devices::MsrCoercivity::kLow;
            return std::nullopt;
          }};
}

// PATH[,NAME=VALUE]...: the options are taken off the end one by one, so
// paths with commas of their own stay whole.
ReaderChoiceParse WithOptions(std::string_view text, ReaderKind kind, std::string_view rest,
                              std::initializer_list<ReaderOption> options) {
  ReaderChoice choice;
  choice.kind = kind;
  // For "/tmp/a,b.wav,channel=2,swipe=3" the first round skips channel, as a comma follows it, and
  // takes swipe; the second takes channel; the third finds nothing and leaves "/tmp/a,b.wav".
  for (bool found = true; found;) {
    found = false;
    for (const ReaderOption& option : options) {
      const std::string key = "," + std::string(option.name) + "=";
      const size_t at = rest.rfind(key);
      // An option counts only at the very end of what is left, so its value can hold no comma.
      if (at == std::string_view::npos || rest.find(',', at + 1) != std::string_view::npos) continue;
      if (std::optional<std::string> why = option.take(rest.substr(at + key.size()), choice)) return Refused(text, *why);
      rest = rest.substr(0, at);
      found = true;
    }
  }
  choice.path = std::string(rest);
  // Checked after the options are gone, so "wav:,channel=2" is refused too.
  if (choice.path.empty()) return Refused(text, "der Pfad fehlt");
  return {choice, std::nullopt};
}

}  // namespace

ReaderChoiceParse ParseReaderChoice(std::string_view text) {
  if (text == "auto") return Accepted(ReaderKind::Auto);
  if (text == "sim") return Accepted(ReaderKind::Sim);
  const size_t colon = text.find(':');
  const std::string_view kind = text.substr(0, colon);
  // Without a colon, npos + 1 would wrap to 0 and make the whole text the rest. With the guard, a
  // bare "wav" has an empty rest and is refused for its missing path.
  const std::string_view rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  if (kind == "wav") {
    return WithOptions(text, ReaderKind::Wav, rest,
                       {NumberOption("channel", 1, 64, &ReaderChoice::channel),
                        NumberOption("swipe", 1, kMostSwipes, &ReaderChoice::swipe)});
  }
  if (kind == "msr") {
    return WithOptions(text, ReaderKind::Msr, rest,
                       {NumberOption("track", 1, 3, &ReaderChoice::track), CoercivityOption()});
  }
  if (kind == "alsa") {
    // ALSA names carry commas themselves (hw:1,0): the whole rest is the device.
    if (rest.empty()) return Refused(text, "das Gerät fehlt");
    return Accepted(ReaderKind::Alsa, std::string(rest));
  }
  return Refused(text, "unbekannte Art (erlaubt: auto, sim, wav:, alsa:, msr:)");
}

std::string ReaderFromEnvironment() {
  const char* variable = std::getenv("MAGSTRIPE_READER");
  // getenv gives null for an unset variable, and a std::string must not be built from null. Unset
  // and set but empty look the same to the caller.
  return variable ? variable : "";
}

const char* ReaderForms() {
  return "  auto                   Parallelport laut Einstellungen, sonst der Kartenslot-Simulator\n"
         "  sim                    immer der Kartenslot-Simulator\n"
         "  wav:PFAD[,channel=N][,swipe=N]\n"
         "                         ein aufgenommener Durchzug (WAV), Kanal N (sonst der mit Signal),\n"
         "                         Durchzug N der Aufnahme (Vorgabe 1)\n"
         "  alsa:GERÄT             Live-Aufnahme von einem ALSA-Gerät (alsa:default, alsa:hw:1,0)\n"
         "  msr:PFAD[,track=N][,coercivity=hi|lo]\n"
         "                         Leser/Schreiber der MSR605-Klasse (/dev/ttyUSB0, /dev/hidrawN), Spur N 1..3\n"
         "                         (Vorgabe 2), Schreiben mit hoher (Vorgabe) oder niedriger Koerzitivkraft\n";
}

}  // namespace readers
