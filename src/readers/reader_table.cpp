/*
 * Keeps the kinds of reader in one table and derives the parser, the help text and the lists of
 * kinds from it. ParseReaderChoice finds a row by name and lets WithOptions split the remainder
 * into options and path; RowOf finds a row by kind, for callers that need its opener or flags. The
 * openers bring differently typed results into one SourceOpening. A new kind needs a row here, and
 * a case in OptionsOf if it takes options.
 */
#include "readers/reader_table.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <vector>

#include "readers/card_swipe.h"
#include "readers/character_card_source.h"
#include "readers/hid_swipe_reader.h"
#include "readers/keyboard_wedge_reader.h"
#include "readers/live_swipe_source.h"
#include "readers/msr_card_source.h"
#include "readers/recorded_swipe_file.h"

namespace readers {

namespace {

// Works for any result with a source and a failure member; moving the source converts its pointer
// to the common type. A null source passes through together with its reason.
template <typename Opening>
SourceOpening Opened(Opening opening) {
  return {std::move(opening.source), std::move(opening.failure)};
}

SourceOpening OpenRecording(const ReaderChoice& c) { return Opened(OpenRecordedSwipe(c.path, c.channel, c.swipe)); }
SourceOpening OpenLiveInput(const ReaderChoice& c) { return Opened(LiveSwipeSource::Open(c.path)); }
SourceOpening OpenReaderWriter(const ReaderChoice& c) { return Opened(MsrCardSource::Open(c.path, c.track, c.coercivity)); }

// Reader needs a static Open that returns a unique_ptr and fills in the failure text. When it
// returns none, the source stays null, which is how the caller sees the failure.
template <typename Reader>
SourceOpening OpenCharacters(const ReaderChoice& c) {
  SourceOpening opening;
  if (std::unique_ptr<Reader> reader = Reader::Open(c.path, opening.failure)) {
    // The card source takes over the reader. The track is 0 when the command line named none.
    opening.source = std::make_unique<CharacterCardSource>(std::move(reader), c.track);
  }
  return opening;
}

constexpr TracksGiven kHead = TracksGiven::kHeadTrack;
constexpr TracksGiven kEvery = TracksGiven::kEveryTrack;

// Row order is the order of the help text and of the lists in messages, and the first row is
// RowOf's fallback. A form equal to its name marks a kind that takes neither colon nor path. A
// line break in a help text starts a new aligned line in ReaderForms.
const ReaderRow kRows[] = {
    {ReaderKind::Auto, "auto", "auto", "Parallelport laut Einstellungen, sonst der Kartenslot-Simulator", "lp", false,
     true, kHead, nullptr, SwipeFromParallelPort},
    {ReaderKind::Sim, "sim", "sim", "immer der Kartenslot-Simulator", "", false, true, kHead, nullptr, SwipeFromDemoCard},
    {ReaderKind::Wav, "wav", "wav:PFAD[,channel=N][,swipe=N]",
     "ein aufgenommener Durchzug (WAV), Kanal N (sonst der mit Signal),\nDurchzug N der Aufnahme (Vorgabe 1)", "", false,
     true, kHead, OpenRecording, SwipeFromSource},
    {ReaderKind::Alsa, "alsa", "alsa:GERÄT", "Live-Aufnahme von einem ALSA-Gerät (alsa:default, alsa:hw:1,0)", "audio",
     false, true, kHead, OpenLiveInput, SwipeFromSource},
    {ReaderKind::Msr, "msr", "msr:PFAD[,track=N][,coercivity=hi|lo]",
     "Leser/Schreiber der MSR605-Klasse (/dev/ttyUSB0, /dev/hidrawN), Spur N 1..3\n(Vorgabe 2), Schreiben mit hoher "
     "(Vorgabe) oder niedriger Koerzitivkraft",
     "dialout", true, true, kEvery, OpenReaderWriter, SwipeFromReaderWriter},
    {ReaderKind::Kbd, "kbd", "kbd:PFAD[,track=N]",
     "Tastatur-Leser (/dev/input/eventN), für sich allein genommen, solange er liest;\nSpur N zeigt die "
     "Vollbildanwendung (Vorgabe 2, sonst die erste)",
     "input", false, true, kEvery, OpenCharacters<KeyboardWedgeReader>, SwipeFromKeyboard},
    {ReaderKind::Hid, "hid", "hid:PFAD[,track=N]",
     "HID-Kartenleser der MagTek-Art (/dev/hidrawN); Spur N wie bei kbd:", "plugdev", false, true, kEvery,
     OpenCharacters<HidSwipeReader>, SwipeFromHid},
    {ReaderKind::Typed, "typed", "typed",
     "was ein Tastatur-Leser ins Terminal tippt, von der Standardeingabe,\nein Durchzug je Zeile (nur read)", "", false,
     false, kEvery, nullptr, SwipeFromTyped},
};

ReaderChoiceParse Refused(std::string_view text, const std::string& why) {
  return {{}, "Ungültiger Leser \"" + std::string(text) + "\": " + why};
}

// from_chars takes a minus sign but no plus sign or leading blank: "-1" parses and is left to the
// caller's range check, while "+1" gives none.
std::optional<int> Number(std::string_view digits) {
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// An option a reader form may end with: ",NAME=VALUE". `take` stores the
// value in the choice, or says why it is not allowed.
struct ReaderOption {
  // The bare word, without the comma and equals sign that WithOptions puts around it to search.
  std::string_view name;
  std::function<std::optional<std::string>(std::string_view value, ReaderChoice& choice)> take;
};

// ",NAME=N", N from low to high.
ReaderOption NumberOption(std::string_view name, int low, int high, int ReaderChoice::*field) {
  return {name, [=](std::string_view value, ReaderChoice& choice) -> std::optional<std::string> {
            const std::optional<int> n = Number(value);
            if (!n || *n < low || *n > high) {
              return std::string(name) + " muss eine Zahl von " + std::to_string(low) + " bis " +
                     std::to_string(high) + " sein";
            }
            // The member pointer picks the field, so channel, swipe and track share this one
            // check. A refused value leaves the field as it was.
            choice.*field = *n;
            return std::nullopt;
          }};
}

// ",coercivity=hi" or ",coercivity=lo".
ReaderOption CoercivityOption() {
  return {"coercivity", [](std::string_view value, ReaderChoice& choice) -> std::optional<std::string> {
            // The comparison is exact: "HI" or an empty value is refused.
            if (value != "hi" && value != "lo") return "coercivity muss hi oder lo sein";
            choice.coercivity = value == "hi" ? devices::MsrCoercivity::kHigh : devices::MsrCoercivity::kLow;
            return std::nullopt;
          }};
}

// The names listed here are also the ones UnknownOption offers as allowed.
std::vector<ReaderOption> OptionsOf(ReaderKind kind) {
  switch (kind) {
    case ReaderKind::Wav:
      return {NumberOption("channel", 1, 64, &ReaderChoice::channel),
              NumberOption("swipe", 1, kMostSwipes, &ReaderChoice::swipe)};
    case ReaderKind::Msr: return {NumberOption("track", 1, 3, &ReaderChoice::track), CoercivityOption()};
    case ReaderKind::Kbd:
    case ReaderKind::Hid: return {NumberOption("track", 1, 3, &ReaderChoice::track)};
    default: return {};
  }
}

// ",word=..." at the end of what is left: an option nobody knows, not a path's comma.
std::optional<std::string> UnknownOption(std::string_view rest, const std::vector<ReaderOption>& options) {
  // Looks at the last comma only. "a.wav,speed=2" is refused for "speed", but "a,b.wav" has no
  // equals sign after its comma and stays a path.
  const size_t comma = rest.rfind(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view tail = rest.substr(comma + 1);
  const size_t equals = tail.find('=');
  if (equals == std::string_view::npos || equals == 0) return std::nullopt;
  const std::string_view name = tail.substr(0, equals);
  // A word with capitals, digits or other characters is taken as part of the path, so
  // "a,Take2=x.wav" passes.
  if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string_view::npos) return std::nullopt;
  std::string known;
  for (const ReaderOption& option : options) known += (known.empty() ? "" : ", ") + std::string(option.name);
  return "unbekannte Option " + std::string(name) +
         (known.empty() ? " (dieser Leser hat keine Optionen)" : " (erlaubt: " + known + ")");
}

// PATH[,NAME=VALUE]...: the options are taken off the end one by one, so
// paths with commas of their own stay whole.
ReaderChoiceParse WithOptions(std::string_view text, ReaderChoice choice, std::string_view rest) {
  const std::vector<ReaderOption> options = OptionsOf(choice.kind);
  // Another round follows as long as one took something, so the options may come in either order.
  // A repeated option is taken from the right and the leftmost is stored last: "p,track=1,track=3"
  // ends with track 1.
  for (bool found = true; found;) {
    found = false;
    for (const ReaderOption& option : options) {
      const std::string key = "," + std::string(option.name) + "=";
      const size_t at = rest.rfind(key);
      if (at == std::string_view::npos || rest.find(',', at + 1) != std::string_view::npos) continue;
      if (std::optional<std::string> why = option.take(rest.substr(at + key.size()), choice)) return Refused(text, *why);
      rest = rest.substr(0, at);
      found = true;
    }
  }
  // Must follow the loop: the check does not compare the word with the known names, so a valid
  // ",track=1" still in place would be refused as unknown.
  if (std::optional<std::string> why = UnknownOption(rest, options)) return Refused(text, *why);
  choice.path = std::string(rest);
  if (choice.path.empty()) return Refused(text, "der Pfad fehlt");
  return {choice, std::nullopt};
}

std::string KindsAllowed() {
  std::string kinds;
  for (const ReaderRow& row : kRows) {
    // The colon shows which kinds need something after them: the list begins "auto, sim, wav:,
    // alsa:".
    const bool alone = row.form == row.name;
    kinds += (kinds.empty() ? "" : ", ") + std::string(row.name) + (alone ? "" : ":");
  }
  return kinds;
}

}  // namespace

// The span views the static table, so it stays valid while the program runs.
std::span<const ReaderRow> ReaderTable() { return kRows; }

const ReaderRow& RowOf(ReaderKind kind) {
  for (const ReaderRow& row : kRows) {
    if (row.kind == kind) return row;
  }
  // A kind without a row falls back to auto's, so the reference is always valid.
  return kRows[0];
}

ReaderChoiceParse ParseReaderChoice(std::string_view text) {
  const size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  for (const ReaderRow& row : kRows) {
    if (row.name != name) continue;
    ReaderChoice choice;
    choice.kind = row.kind;
    // For kbd and hid, 0 records that no track was named, which differs from naming track 2. An
    // msr reader works on one given track, so it starts from a real default.
    choice.track = row.kind == ReaderKind::Msr ? 2 : 0;
    const bool alone = row.form == row.name;
    if (alone) {
      // Even a bare "sim:" is refused, whether or not something follows the colon.
      if (colon != std::string_view::npos) return Refused(text, std::string(row.name) + " steht allein, ohne \":\"");
      return {choice, std::nullopt};
    }
    // A known name without its colon, such as "wav", ends in the refusal below, whose list shows
    // it as "wav:".
    if (colon == std::string_view::npos) break;
    const std::string_view rest = text.substr(colon + 1);
    if (row.kind == ReaderKind::Alsa) {
      // ALSA names carry commas themselves (hw:1,0): the whole rest is the device.
      if (rest.empty()) return Refused(text, "das Gerät fehlt");
      choice.path = std::string(rest);
      return {choice, std::nullopt};
    }
    return WithOptions(text, choice, rest);
  }
  return Refused(text, "unbekannte Art (erlaubt: " + KindsAllowed() + ")");
}

std::string ReaderFromEnvironment() {
  const char* variable = std::getenv("MAGSTRIPE_READER");
  // An unset variable comes back as null, which std::string cannot take.
  return variable ? variable : "";
}

// Lays out two blanks, the form, then the help from column 25. "alsa:GERÄT" is 10 characters wide,
// so 13 blanks follow it.
std::string ReaderForms() {
  constexpr size_t kColumn = 25;
  std::string text;
  for (const ReaderRow& row : kRows) {
    // The form's width in characters: its UTF-8 continuation bytes take no column.
    size_t width = 0;
    for (char c : row.form) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    text += "  " + std::string(row.form);
    // A form of up to 22 characters leaves at least one blank before the help; a wider one stands
    // alone and its help starts on the next line.
    text += width + 2 < kColumn ? std::string(kColumn - 2 - width, ' ') : "\n" + std::string(kColumn, ' ');
    // The <= lets an empty help text still end its line. Stepping past each break, or past the
    // end, is what stops the loop.
    for (size_t at = 0; at <= row.help.size();) {
      size_t end = row.help.find('\n', at);
      if (end == std::string_view::npos) end = row.help.size();
      text += (at ? std::string(kColumn, ' ') : "") + std::string(row.help.substr(at, end - at)) + "\n";
      at = end + 1;
    }
  }
  return text;
}

std::string WritingReaders() {
  std::string forms;
  for (const ReaderRow& row : kRows) {
    // Follows the table's write flag, so with the present rows the result is "msr:GERÄT".
    if (row.canWrite) forms += (forms.empty() ? "" : ", ") + std::string(row.name) + ":GERÄT";
  }
  return forms;
}

}  // namespace readers
