#include "cli/read_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "cli/track_settings.h"
#include "readers/card_swipe.h"
#include "formats/input_file.h"
#include "formats/output_file.h"
#include "report/track_json.h"
#include "report/track_report.h"
#include "report/track_result.h"
#include "storage/bit_text.h"
#include "storage/record_codec.h"

namespace cli {

namespace {

// One track of the swipe with the two forms it is needed in: the result for the report and the
// status, the record for the file.
struct ReadTrack {
  int track;  // 0: the single head's track
  report::TrackResult result;
  model::CardRecord record;  // to save: the cells as read, the window where the decoding put it
};

std::vector<ReadTrack> DecodeTracks(const readers::CardSwipe& swipe, const std::array<int, 3>& bitsPerChar,
                                    std::ostream& err) {
  std::vector<ReadTrack> tracks;
  for (const readers::SwipedTrack& swiped : swipe.tracks) {
    flux::RecoveredSwipe cells = swiped.swipe;
    if (cells.cells.size() > model::kCellCount) {
      err << "magstripe: Spur " << swiped.track << " hat " << cells.cells.size() << " Zellen, gezeigt und gespeichert "
          << "werden die ersten " << model::kCellCount << "\n";
      cells.cells.resize(model::kCellCount);
    }
    const int width = swiped.track ? bitsPerChar[swiped.track - 1] : 0;
    report::TrackResult result = report::DecodeTrackResult(std::move(cells), width, false);
    result.track = swiped.track;
    result.cellsRebuilt = swiped.rebuilt;
    result.readError = swiped.readError;
    if (result.cells.cells.empty()) {
      // Nothing on the track: said so, with no characters made up from no cells.
      result.reading.text.clear();
      result.reading.status = decode::TrackStatus::NoData;
    }
    model::CardRecord record = result.reading.direction == decode::Direction::Forward
                                   ? result.reading.cells
                                   : *storage::RecordFromCells(result.cells.Values());
    record.bitsPerChar = result.reading.bitsPerChar;
    tracks.push_back({swiped.track, std::move(result), record});
  }
  return tracks;
}

// Not clean: a track asked for that did not decode cleanly. Of every track a
// reader-writer gives, those without data do not count, unless none has any.
ExitStatus StatusOf(const std::vector<ReadTrack>& tracks, bool everyTrack) {
  // A read error is not the same as an empty track: such a track still counts against the status.
  const auto empty = [](const ReadTrack& t) {
    return !t.result.readError && t.result.reading.status == decode::TrackStatus::NoData;
  };
  // With tracks Ok, NoData, NoData the empty ones are passed over and the first decides. With
  // three NoData tracks none is passed over, so a blank card is judged by TrackOk like the rest.
  const bool noneHasData = std::all_of(tracks.begin(), tracks.end(), empty);
  for (const ReadTrack& t : tracks) {
    if (everyTrack && !noneHasData && empty(t)) continue;
    if (!report::TrackOk(t.result)) return kExitNotAllOk;
  }
  return kExitOk;
}

void Report(const ReadOptions& options, const std::vector<ReadTrack>& tracks, std::ostream& out) {
  if (options.json) {
    std::vector<report::TrackResult> results;
    for (const ReadTrack& t : tracks) results.push_back(t.result);
    out << report::JsonLine(report::FileJson(options.readerText, results, options.showPan));
    return;
  }
  for (const ReadTrack& t : tracks) {
    const std::string label = (t.track ? options.readerText + ", Spur " + std::to_string(t.track) : options.readerText) +
                              report::SwipeTimeText(t.result.cells);
    out << report::TrackReport(label, t.result, options.showPan);
  }
}

// Gives either no names or one for each track in the same order, which lets RunRead use one index
// for both. A lone track keeps the name as given, without a number.
std::vector<std::string> OutputFiles(const ReadOptions& options, const std::vector<ReadTrack>& tracks) {
  if (options.output.empty()) return {};
  if (tracks.size() == 1) return {options.output};
  std::vector<std::string> files;
  for (const ReadTrack& t : tracks) files.push_back(TrackFileName(options.output, t.track));
  return files;
}

// read -o keeps record files and nothing else; a name that says another
// format, or the recording being read, is refused before the swipe.
std::optional<std::string> RefusedOutput(const ReadOptions& options) {
  if (options.output.empty()) return std::nullopt;
  const std::filesystem::path path(options.output);
  // A name without an extension passes.
  if (path.has_extension() && !formats::HasExtension(options.output, ".dat")) {
    return options.output + ": read -o schreibt Kartensätze (.dat); andere Formate schreibt convert";
  }
  std::error_code ec;
  const bool wav = options.reader.kind == readers::ReaderKind::Wav;
  // Only a wav reader has a recording that could be overwritten. If the output does not exist, the
  // comparison fails and yields false, which is the answer wanted.
  if (wav && std::filesystem::equivalent(options.output, options.reader.path, ec)) {
    return options.output + " ist die Eingabe";
  }
  return std::nullopt;
}

// Gives the first file that is in the way, or none. The number of tracks is not known before the
// swipe, so the names are foretold from the kind of reader: three numbered ones if it gives every
// track and none was singled out, else the plain name.
std::optional<std::string> ExistingFile(const ReadOptions& options) {
  if (options.output.empty() || options.force) return std::nullopt;
  std::vector<std::string> candidates{options.output};
  if (options.track == 0 && readers::RowOf(options.reader.kind).tracks == readers::TracksGiven::kEveryTrack) {
    candidates.clear();
    for (int track = 1; track <= 3; ++track) candidates.push_back(TrackFileName(options.output, track));
  }
  std::error_code ec;
  for (const std::string& file : candidates) {
    if (std::filesystem::exists(file, ec)) return file;
  }
  return std::nullopt;
}

}  // namespace

// Puts the number between stem and extension and keeps the folder: "cards/a.dat" with track 2
// gives "cards/a-2.dat", and "a" gives "a-2.DAT".
std::string TrackFileName(const std::string& output, int track) {
  const std::filesystem::path path(output);
  const std::string extension = path.has_extension() ? path.extension().string() : ".DAT";
  return (path.parent_path() / (path.stem().string() + "-" + std::to_string(track) + extension)).string();
}

ExitStatus RunRead(const ReadOptions& options, Streams io) {
  // Refused before the swipe, so no card is read in vain.
  if (const std::optional<std::string> refused = RefusedOutput(options)) {
    io.err << "magstripe: " << *refused << "\n";
    return kExitUsage;
  }
  if (const std::optional<std::string> existing = ExistingFile(options)) {
    io.err << "magstripe: " << *existing << " gibt es schon (--force ersetzt die Datei)\n";
    return kExitUsage;
  }
  const readers::CardSwipe swipe =
      readers::SwipeCard(options.reader, options.track, options.timeoutSeconds, options.densities);
  if (swipe.error) {
    io.err << "magstripe: " << options.readerText << ": " << *swipe.error << "\n";
    return kExitUsage;
  }
  if (swipe.note) io.err << "magstripe: " << options.readerText << ": " << *swipe.note << "\n";

  const std::vector<ReadTrack> tracks = DecodeTracks(swipe, options.bitsPerChar, io.err);
  ExitStatus exitCode = StatusOf(tracks, tracks.size() > 1);
  // The device doubts its own read: however cleanly the data decodes, the read is not clean.
  if (swipe.note && exitCode == kExitOk) exitCode = kExitNotAllOk;
  Report(options, tracks, io.out);

  const std::vector<std::string> files = OutputFiles(options, tracks);
  for (size_t i = 0; i < files.size(); ++i) {
    if (tracks.size() > 1 && tracks[i].result.cells.cells.empty()) continue;  // nothing on that track to keep
    const storage::RecordBytes bytes = storage::EncodeRecord(tracks[i].record);
    // The check before the swipe is repeated as the file is created: the
    // name may have been taken meanwhile.
    const formats::OutputFile file{files[i], options.force, true};
    if (const std::optional<std::string> why = formats::WriteOutput(file, {bytes.begin(), bytes.end()})) {
      io.err << "magstripe: " << *why << "\n";
      exitCode = kExitUsage;
    }
  }
  return exitCode;
}

SubcommandRun DeclareRead(CLI::App& app) {
  struct Parsed {
    ReadOptions options;
    std::string track;
    std::string bitsPerInch;
    std::string bitsPerChar;
  };
  // The parser writes into these fields by reference after this function has returned. The
  // returned function shares ownership and keeps them alive, so it has to be held until parsing is
  // over.
  auto p = std::make_shared<Parsed>();
  app.add_option("--reader", p->options.readerText, "der Leser (Vorgabe: $MAGSTRIPE_READER)")->type_name("LESER");
  app.add_option("--track", p->track,
                 "Spur 1, 2, 3 oder all (Vorgabe: alle, die der Leser gibt; ein Lesekopf hört eine)")
      ->type_name("1|2|3|all")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // For a validator the empty string means accepted; other text is the error shown.
            return text == "1" || text == "2" || text == "3" || text == "all" ? "" : "erlaubt sind 1, 2, 3 und all";
          },
          ""));
  app.add_option("--timeout", p->options.timeoutSeconds, "so lange auf die Karte warten (Vorgabe 30)")
      ->type_name("SEK")
      ->transform(PositiveNumber());
  app.add_option("-o", p->options.output, "als Kartensatz speichern; bei mehreren Spuren NAME-1.DAT …")
      ->type_name("DATEI");
  app.add_flag("--force", p->options.force, "vorhandene Kartensätze ersetzen");
  app.add_flag("--json", p->options.json, "ein JSON-Dokument statt Text");
  app.add_flag("--show-pan", p->options.showPan, "Kartennummer ungekürzt zeigen");
  app.add_option("--bpi", p->bitsPerInch, "msr: Lesedichte je Spur, z. B. 1=210,2=75,3=210 (Vorgabe ISO)")
      ->type_name("SPUR=BPI,...");
  app.add_option("--bits", p->bitsPerChar, "msr: Bits je Zeichen je Spur, z. B. 1=7,2=5,3=5 (Vorgabe: erkannt)")
      ->type_name("SPUR=BITS,...");
  return [p](Streams io) {
    // Works on a copy, so the defaults and the parsed reader filled in below do not alter what was
    // parsed.
    ReadOptions options = p->options;
    // The environment counts only when --reader was not given.
    if (options.readerText.empty()) options.readerText = readers::ReaderFromEnvironment();
    if (options.readerText.empty()) {
      return Usage(io, "read braucht einen Leser: --reader sim, wav:DATEI, alsa:GERÄT, msr:GERÄT, kbd:GERÄT, hid:GERÄT "
                       "oder typed", "read");
    }
    const readers::ReaderChoiceParse reader = readers::ParseReaderChoice(options.readerText);
    if (reader.error) return Usage(io, *reader.error, "read");
    options.reader = reader.choice;
    // The validator has let through only 1, 2, 3 and all, so one character is the whole number:
    // "2" gives 2. No --track and all both become 0.
    options.track = p->track.empty() || p->track == "all" ? 0 : p->track[0] - '0';
    // A reader-writer has a head per track and a keyboard or HID reader decodes every track; any other reader
    // hears one track, whichever the card was swiped past.
    if (options.track != 0 && readers::RowOf(options.reader.kind).tracks != readers::TracksGiven::kEveryTrack) {
      return Usage(io,
                   "--track " + p->track + " gilt nur für Leser mit allen Spuren (msr:, kbd:, hid:, typed); " +
                       options.readerText +
                       " liefert die eine Spur, die sein Lesekopf gehört hat, gleich welche es ist",
                   "read");
    }
    // Both options set up single tracks of a reader-writer, and canWrite is what tells one apart
    // in the table.
    if ((!p->bitsPerInch.empty() || !p->bitsPerChar.empty()) && !readers::RowOf(options.reader.kind).canWrite) {
      return Usage(io, "--bpi und --bits gelten nur für einen Leser/Schreiber (--reader msr:GERÄT)", "read");
    }
    if (!p->bitsPerInch.empty()) {
      // A faulty list ends the run here, before any card is waited for.
      const TrackValuesParse parsed = ParseBitsPerInch(p->bitsPerInch);
      if (parsed.error) return Usage(io, *parsed.error, "read");
      options.densities = DensitiesOf(parsed.values);
    }
    if (!p->bitsPerChar.empty()) {
      const TrackValuesParse parsed = ParseBitsPerChar(p->bitsPerChar);
      if (parsed.error) return Usage(io, *parsed.error, "read");
      options.bitsPerChar = parsed.values;
    }
    return RunRead(options, io);
  };
}

}  // namespace cli
