#pragma once
// The readers --reader LESER (or MAGSTRIPE_READER) can name, as one table:
// each row is a kind of reader with its form and options, its help line,
// the group its device belongs to, what it can do, and how it is opened: as
// the card source the analyzer's slot plays, and as one swipe for `read`.
// Adding a reader is one row here and one source beside it.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "devices/msr_device.h"
#include "devices/msr_protocol.h"
#include "slot/card_source.h"

namespace readers {

enum class ReaderKind { Auto, Sim, Wav, Alsa, Msr, Kbd, Hid, Typed };

struct ReaderChoice {
  ReaderKind kind = ReaderKind::Auto;
  std::string path;  // wav: the recording, alsa: the device name, msr:/kbd:/hid: the device
  int channel = 0;   // wav: the channel that carries the swipe, 1-based; 0: the one with the signal
  int swipe = 1;     // wav: which swipe of the recording, 1-based
  int track = 2;     // msr: the track read and written; kbd:/hid:/typed: the track shown (0: track 2, else the first)
  devices::MsrCoercivity coercivity = devices::MsrCoercivity::kHigh;  // msr: the field writes use
};

struct ReaderChoiceParse {
  ReaderChoice choice;
  std::optional<std::string> error;  // German
};

// What one swipe through a reader gives.
enum class TracksGiven { kHeadTrack, kEveryTrack };

struct SourceOpening {
  std::unique_ptr<slot::CardSource> source;
  std::string failure;  // why not, in German (UTF-8, for standard error)
};

struct CardSwipe;

// What one swipe for `read` asks of a reader.
struct SwipeRequest {
  int track = 0;  // 0: every track the reader gives, else only that one
  double timeoutSeconds = 30;
  std::optional<devices::MsrDensities> densities;  // a reader-writer reads at these, else at its own
};

struct ReaderRow {
  ReaderKind kind;
  std::string_view name;    // "wav": the form starts "wav:"; "auto", "sim" and "typed" stand alone
  std::string_view form;    // the form with its options, for the help
  std::string_view help;    // German, one or more lines
  std::string_view group;   // the Unix group that gives access to its device; empty: none needed
  bool canWrite;
  bool inAnalyzer;          // the full-screen program can use it
  TracksGiven tracks;
  // The card source the analyzer's slot plays; none for auto and sim, which bring their own.
  SourceOpening (*open)(const ReaderChoice& choice);
  // One swipe for `read`.
  CardSwipe (*swipe)(const ReaderChoice& choice, const SwipeRequest& request);
};

std::span<const ReaderRow> ReaderTable();
const ReaderRow& RowOf(ReaderKind kind);

// A form of the table: auto, sim, typed, wav:PATH[,channel=N][,swipe=N],
// alsa:DEVICE, msr:PATH[,track=N][,coercivity=hi|lo], kbd:PATH[,track=N],
// hid:PATH[,track=N].
ReaderChoiceParse ParseReaderChoice(std::string_view text);

// The most swipes a wav: reader may be told to skip to.
inline constexpr int kMostSwipes = 9999;

// MAGSTRIPE_READER, or empty when it is not set.
std::string ReaderFromEnvironment();

// The forms of --reader for the help text, from the table.
std::string ReaderForms();

// The readers that can write, for messages: "msr:GERÄT".
std::string WritingReaders();

}  // namespace readers
