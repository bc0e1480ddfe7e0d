#pragma once
// What the subcommands that work cards on a reader-writer share: the reader
// and its options, opening the device, and waiting for each card with a
// prompt on standard error.

#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <string>

#include "cli/exit_status.h"
#include "cli/streams.h"
#include "cli/track_settings.h"
#include "devices/msr_device.h"
#include "readers/reader_table.h"
#include "storage/bit_text.h"

namespace CLI {
class App;
}

namespace cli {

struct CardWork {
  readers::ReaderChoice reader;
  std::string readerText;  // as given, to name the device in messages
  std::optional<devices::MsrCoercivity> coercivity;  // default: the reader's
  double timeoutSeconds = 30;                        // for each swipe
  TrackValues bitsPerInch{};                         // 0: the track's ISO density
  TrackValues bitsPerChar{};                         // 0: the track's ISO width (auto on reading)

  devices::MsrCoercivity Coercivity() const { return coercivity.value_or(reader.coercivity); }
};

// The options as CLI11 parses them, before they are checked.
struct CardWorkText {
  CardWork work;
  std::string coercivity;
  std::string bitsPerInch;
  std::string bitsPerChar;
};

enum class CardWorkOptions { kReader, kWithCoercivity, kWithDensities };

// --reader, --timeout, and with the coercivity --coercivity, with the
// densities --coercivity, --bpi and --bits too.
void DeclareCardWork(CLI::App& app, CardWorkText& text, CardWorkOptions which);

// The options checked (the reader from $MAGSTRIPE_READER when not given);
// why not, in German, for a usage error. Only a reader-writer can do what
// `command` does.
std::optional<std::string> ResolveCardWork(CardWorkText& text, const std::string& command);

// The reader-writer, reset and answering, at the densities chosen; none
// after saying why on `err`.
std::unique_ptr<devices::MsrDevice> OpenCardDevice(const CardWork& work, std::ostream& err);

// Says on standard error which card to swipe, starts the command and waits
// for the card. None when done (its outcome in `outcome`), else why not
// (German), with a word on the coercivity after a write error.
std::optional<std::string> AwaitCard(devices::MsrDevice& device, const CardWork& work, const std::string& prompt,
                                     const std::function<bool()>& start, devices::MsrOutcome& outcome, Streams io);

// Why a card command failed, and, where the device had the command when it
// failed, that the card may be half written (or erased): `what` says which.
std::string CardFailure(const std::string& why, const devices::MsrOutcome& outcome, const std::string& what);

// "magstripe: LESER: why" on standard error; the usage exit status.
ExitStatus DeviceFailure(const CardWork& work, const std::string& why, Streams io);

// The cells from the first 1 to the last: what a raw read gives back of a
// written track, whatever the zeros around it.
storage::TrackCells Recorded(const storage::TrackCells& cells);

// Compares a track read back with what was meant; the line says how it went.
struct TrackCheck {
  bool same = false;
  std::string line;  // German, for standard output
};
TrackCheck CheckTrack(int track, const storage::TrackCells& meant, const storage::TrackCells& read);

}  // namespace cli
