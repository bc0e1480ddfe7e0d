#include "cli/write_command.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "cli/card_batch.h"
#include "cli/track_text.h"
#include "decode/track_building.h"
#include "formats/input_file.h"

namespace cli {

namespace {

struct Cells {
  storage::TrackCells cells;
  std::optional<std::string> error;  // German
};

Cells CellsToWrite(const WriteOptions& options, int track, Streams io) {
  if (!options.text.empty()) {
    const TextTrack build =
        BuildTextTrack(options.text, track, options.work.bitsPerChar[track - 1], decode::DefaultLeadingZeros(track),
                       DensitiesOf(options.work.bitsPerInch)[track - 1]);
    if (build.error) return {{}, build.error};
    if (build.added) io.err << "magstripe: " << *build.added << "\n";
    return {storage::CellsOf(build.record), std::nullopt};
  }
  const formats::InputReading input = formats::ReadInput(options.file, io.in);
  if (input.error) return {{}, input.error};
  if (input.tracks.size() != 1) {
    return {{},
            options.file + ": hält " + std::to_string(input.tracks.size()) +
                " Spuren; geschrieben wird genau eine (eine Datei je Spur)"};
  }
  return {input.tracks[0].cells.Values(), std::nullopt};
}

}  // namespace

ExitStatus RunWrite(const WriteOptions& options, Streams io) {
  const CardWork& work = options.work;
  const int track = options.track.value_or(work.reader.track);
  const Cells toWrite = CellsToWrite(options, track, io);
  if (toWrite.error) {
    io.err << "magstripe: " << *toWrite.error << "\n";
    return kExitUsage;
  }
  const std::unique_ptr<devices::MsrDevice> opened = OpenCardDevice(work, io.err);
  if (!opened) return kExitUsage;
  devices::MsrDevice& device = *opened;
  devices::MsrTrackCells tracks;
  tracks[track - 1] = toWrite.cells;
  devices::MsrOutcome outcome;
  if (auto why = AwaitCard(device, work, "Karte durch den Leser/Schreiber ziehen (Spur " + std::to_string(track) + ")",
                           [&] { return device.StartRawWrite(tracks); }, outcome, io)) {
    return DeviceFailure(work, CardFailure(*why, outcome, "die Karte"), io);
  }
  if (!options.verify) return kExitOk;
  if (auto why = AwaitCard(device, work, "Geschrieben. Zum Prüfen die Karte noch einmal durchziehen",
                           [&] { return device.StartRawRead(); }, outcome, io)) {
    return DeviceFailure(work, *why, io);
  }
  const TrackCheck check = CheckTrack(track, toWrite.cells, outcome.Track(track));
  io.out << check.line << "\n";
  return check.same ? kExitOk : kExitNotAllOk;
}

SubcommandRun DeclareWrite(CLI::App& app) {
  struct Parsed {
    WriteOptions options;
    CardWorkText work;
    int track = 0;
    long long number = -1;
  };
  auto p = std::make_shared<Parsed>();
  DeclareCardWork(app, p->work, CardWorkOptions::kWithDensities);
  app.add_option("--track", p->track, "Spur 1, 2 oder 3 (Vorgabe: die des Lesers)")
      ->type_name("1|2|3")
      ->check(WholeNumberIn(1, 3));
  app.add_flag("--verify", p->options.verify, "die Karte danach noch einmal lesen und Zelle für Zelle vergleichen");
  app.add_option("--text", p->options.text,
                 "statt einer Datei: die Zeichen der Spur (fehlende Start- und Endezeichen werden ergänzt); mit "
                 "--number steht {n} oder {n:016} für die Nummer")
      ->type_name("TEXT");
  app.add_option("--batch", p->options.batch,
                 "eine Karte je Zeile einer Tabelle (CSV, Kopfzeile mit track1, track2, track3)")
      ->type_name("TABELLE.csv");
  app.add_option("--from", p->options.from, "mit dieser Zeile der Tabelle (oder dieser Karte der Nummern) beginnen")
      ->type_name("ZEILE")
      ->check(WholeNumberIn(1, 1000000));
  app.add_option("--number", p->number, "nummerierte Karten aus --text, mit dieser Nummer beginnend")
      ->type_name("START")
      ->check(WholeNumberIn(0, 999999999));
  app.add_option("--count", p->options.count, "so viele nummerierte Karten")
      ->type_name("N")
      ->check(WholeNumberIn(1, 100000));
  app.add_option("DATEI", p->options.file, "der Kartensatz (.DAT) oder ein Bit-Text mit einer Spur")->type_name("");
  return [p](Streams io) {
    WriteOptions options = p->options;
    if (p->number >= 0) options.number = p->number;
    const int sources = !options.file.empty() + (!options.text.empty() && !options.number) + !options.batch.empty() +
                        options.number.has_value();
    if (sources != 1) return Usage(io, "write braucht genau eins: DATEI, --text TEXT, --batch TABELLE oder --number", "write");
    if (options.number && (options.text.empty() || options.count == 0)) {
      return Usage(io, "--number braucht --text TEXT und --count N", "write");
    }
    if (options.from && options.batch.empty() && !options.number) return Usage(io, "--from gilt nur mit --batch oder --number", "write");
    if (auto error = ResolveCardWork(p->work, "write")) return Usage(io, *error, "write");
    options.work = p->work.work;
    if (p->track) options.track = p->track;
    if (!options.batch.empty() || options.number) return RunWriteBatch(options, io);
    return RunWrite(options, io);
  };
}

}  // namespace cli
