#include "cli/write_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>

#include "formats/input_file.h"
#include "readers/swipe_wait.h"
#include "decode/track_building.h"
#include "devices/msr_device.h"
#include "readers/msr_card_source.h"
#include "platform/msr_link_open.h"

namespace cli {

namespace {

struct Cells {
  storage::TrackCells cells;
  std::optional<std::string> error;  // German
};

Cells CellsToWrite(const WriteOptions& options, int track, std::istream& in) {
  if (!options.text.empty()) {
    const decode::TrackBuild build = decode::BuildTrack(options.text, track, decode::DefaultLeadingZeros(track));
    if (build.error) return {{}, build.error};
    return {storage::CellsOf(build.record), std::nullopt};
  }
  const formats::InputReading input = formats::ReadInput(options.file, in);
  if (input.error) return {{}, input.error};
  if (input.tracks.size() != 1) {
    return {{},
            options.file + ": hält " + std::to_string(input.tracks.size()) +
                " Spuren; geschrieben wird genau eine (eine Datei je Spur)"};
  }
  return {storage::CellsOf(input.tracks[0]), std::nullopt};
}

// The cells from the first 1 to the last: what a raw read gives back of a
// written track, whatever the zeros around it.
storage::TrackCells Recorded(const storage::TrackCells& cells) {
  const auto first = std::find(cells.begin(), cells.end(), 1);
  const auto last = std::find(cells.rbegin(), cells.rend(), 1).base();
  return first < last ? storage::TrackCells(first, last) : storage::TrackCells{};
}

}  // namespace

ExitStatus RunWrite(const WriteOptions& options, Streams io) {
  if (!readers::RowOf(options.reader.kind).canWrite) {
    io.err << "magstripe: " << options.readerText
           << " kann keine Karten schreiben; schreiben geht nur mit einem Leser/Schreiber (--reader "
           << readers::WritingReaders() << ")\n";
    return kExitUsage;
  }
  const int track = options.track.value_or(options.reader.track);
  const Cells toWrite = CellsToWrite(options, track, io.in);
  if (toWrite.error) {
    io.err << "magstripe: " << *toWrite.error << "\n";
    return kExitUsage;
  }
  devices::MsrOpening opening =
      platform::OpenMsrDevice(options.reader.path, track, options.coercivity.value_or(options.reader.coercivity));
  if (!opening.device) {
    io.err << "magstripe: " << opening.failure << "\n";
    return kExitUsage;
  }
  devices::MsrDevice& device = *opening.device;
  const auto failed = [&](const std::string& why) {
    io.err << "magstripe: " << options.readerText << ": " << why << "\n";
    return kExitUsage;
  };
  const devices::MsrDensity density = readers::MsrDensityNear(readers::MsrTrackBitsPerInch(track));
  devices::MsrOutcome outcome;
  io.err << "Karte durch den Leser/Schreiber ziehen (Spur " << track << ") …\n";
  if (auto why = readers::AwaitDeviceCard(
          device, [&] { return device.StartRawWrite(toWrite.cells, density); }, options.timeoutSeconds, outcome)) {
    return failed(*why);
  }
  if (!options.verify) return kExitOk;

  io.err << "Geschrieben. Zum Prüfen die Karte noch einmal durchziehen …\n";
  if (auto why = readers::AwaitDeviceCard(
          device, [&] { return device.StartRawRead(); }, options.timeoutSeconds, outcome)) {
    return failed(*why);
  }
  const storage::TrackCells written = Recorded(toWrite.cells);
  const storage::TrackCells read = Recorded(outcome.Track(track));
  if (read == written) {
    io.out << "Spur " << track << " geprüft: " << written.size() << " Zellen wie geschrieben\n";
    return kExitOk;
  }
  const auto [w, r] = std::mismatch(written.begin(), written.end(), read.begin(), read.end());
  io.out << "Spur " << track << " weicht ab: geschrieben " << written.size() << " Zellen, gelesen " << read.size()
         << ", erste Abweichung bei Zelle " << (w - written.begin()) << " (ab der ersten 1)\n";
  return kExitNotAllOk;
}

SubcommandRun DeclareWrite(CLI::App& app) {
  struct Parsed {
    WriteOptions options;
    int track = 0;
    std::string coercivity;
  };
  auto p = std::make_shared<Parsed>();
  app.add_option("--reader", p->options.readerText, "der Leser/Schreiber (Vorgabe: $MAGSTRIPE_READER)")
      ->type_name("LESER");
  app.add_option("--track", p->track, "Spur 1, 2 oder 3 (Vorgabe: die des Lesers)")
      ->type_name("1|2|3")
      ->check(WholeNumberIn(1, 3));
  app.add_option("--coercivity", p->coercivity, "hohe (hi) oder niedrige (lo) Koerzitivkraft (Vorgabe: die des Lesers)")
      ->type_name("hi|lo")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string { return text == "hi" || text == "lo" ? "" : "erlaubt sind hi und lo"; },
          ""));
  app.add_flag("--verify", p->options.verify, "die Karte danach noch einmal lesen und Zelle für Zelle vergleichen");
  app.add_option("--timeout", p->options.timeoutSeconds, "so lange auf jede Karte warten (Vorgabe 30)")
      ->type_name("SEK")
      ->transform(PositiveNumber());
  app.add_option("--text", p->options.text, "statt einer Datei: die Zeichen der Spur, mit Start- und Endezeichen")
      ->type_name("TEXT");
  app.add_option("DATEI", p->options.file, "der Kartensatz (.DAT) oder ein Bit-Text mit einer Spur")->type_name("");
  return [p](Streams io) {
    WriteOptions options = p->options;
    if (options.file.empty() == options.text.empty()) return Usage(io, "write braucht eine DATEI oder --text TEXT", "write");
    if (options.readerText.empty()) options.readerText = readers::ReaderFromEnvironment();
    if (options.readerText.empty()) return Usage(io, "write braucht einen Leser/Schreiber: --reader msr:GERÄT", "write");
    const readers::ReaderChoiceParse reader = readers::ParseReaderChoice(options.readerText);
    if (reader.error) return Usage(io, *reader.error);
    options.reader = reader.choice;
    if (p->track) options.track = p->track;
    if (!p->coercivity.empty()) {
      options.coercivity = p->coercivity == "hi" ? devices::MsrCoercivity::kHigh : devices::MsrCoercivity::kLow;
    }
    return RunWrite(options, io);
  };
}

}  // namespace cli
