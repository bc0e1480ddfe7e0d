#include "cli/merge_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>

#include "decode/read_vote.h"
#include "formats/input_file.h"
#include "formats/output_file.h"
#include "report/merge_report.h"
#include "report/track_json.h"
#include "storage/record_codec.h"

namespace cli {

namespace {

using Groups = std::vector<std::vector<decode::TrackRead>>;

void Add(Groups& groups, size_t group, decode::TrackRead read) {
  if (groups.size() <= group) groups.resize(group + 1);
  groups[group].push_back(std::move(read));
}

// The reads of each track, as the options' comment says.
void Collect(const formats::InputReading& input, bool lone, Groups& groups) {
  for (size_t i = 0; i < input.tracks.size(); ++i) {
    const formats::InputTrack& track = input.tracks[i];
    decode::TrackRead read{formats::RecordOf(track), {}};
    if (input.kind == formats::InputKind::Swipe) {
      for (const flux::RecoveredCell& cell : track.cells.cells) read.confidence.push_back(cell.confidence);
    }
    const bool oneTrack = lone || input.kind == formats::InputKind::Swipe;
    Add(groups, oneTrack ? 0 : i, std::move(read));
  }
}

}  // namespace

ExitStatus RunMerge(const MergeOptions& options, Streams io) {
  if (std::count(options.files.begin(), options.files.end(), "-") > 1) return Usage(io, "merge liest nur eine Eingabe von -", "merge");
  if (auto refused = formats::RefusedExisting(options.output, options.force); refused && !options.output.empty()) {
    io.err << "magstripe: " << *refused << "\n";
    return kExitUsage;
  }
  Groups groups;
  for (const std::string& file : options.files) {
    const formats::InputReading input = formats::ReadInput(file, io.in);
    for (const std::string& warning : input.warnings) io.err << "magstripe: " << warning << "\n";
    if (input.error) {
      io.err << "magstripe: " << *input.error << "\n";
      return kExitUsage;
    }
    Collect(input, options.files.size() == 1, groups);
  }
  if (!options.output.empty() && groups.size() > 1) {
    return Usage(io, "-o fasst eine Spur, zusammengeführt sind " + std::to_string(groups.size()), "merge");
  }
  ExitStatus exitCode = kExitOk;
  nlohmann::json tracks = nlohmann::json::array();
  for (size_t k = 0; k < groups.size(); ++k) {
    const report::MergeReport merged = report::ReportMerge(decode::MergeReads(groups[k]));
    if (!report::MergedOk(merged)) exitCode = kExitNotAllOk;
    if (options.json) {
      tracks.push_back(report::MergeJson(merged, options.showPan));
    } else {
      io.out << report::MergeText("zusammengeführt, Spur " + std::to_string(k + 1), merged, options.showPan);
    }
    if (options.output.empty()) continue;
    const storage::RecordBytes bytes = storage::EncodeRecord(merged.merged.record);
    if (auto why = formats::WriteOutput({options.output, options.force, true}, {bytes.begin(), bytes.end()})) {
      io.err << "magstripe: " << *why << "\n";
      return kExitUsage;
    }
  }
  if (options.json) io.out << report::JsonLine({{"files", options.files}, {"tracks", tracks}});
  return exitCode;
}

SubcommandRun DeclareMerge(CLI::App& app) {
  auto options = std::make_shared<MergeOptions>();
  app.add_option("DATEI", options->files,
                 "Lesungen einer Karte: alles, was decode liest (die Durchzüge einer Aufnahme sind Lesungen einer "
                 "Spur; mehrere Dateien mit mehreren Spuren werden Spur für Spur zusammengeführt)")
      ->type_name("")
      ->required();
  app.add_option("-o", options->output, "die zusammengeführte Spur als Kartensatz speichern")->type_name("DATEI");
  app.add_flag("--force", options->force, "eine vorhandene Ausgabedatei ersetzen");
  app.add_flag("--json", options->json, "ein JSON-Dokument statt Text");
  app.add_flag("--show-pan", options->showPan, "Kartennummer ungekürzt zeigen");
  return [options](Streams io) { return RunMerge(*options, io); };
}

}  // namespace cli
