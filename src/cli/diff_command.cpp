#include "cli/diff_command.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "formats/input_file.h"
#include "report/track_diff.h"
#include "report/track_json.h"
#include "report/track_result.h"

namespace cli {

namespace {

// The tracks of an input; nothing after its error has been printed.
std::optional<std::vector<report::TrackResult>> Tracks(const std::string& file, Streams io) {
  const formats::InputReading input = formats::ReadInput(file, io.in);
  for (const std::string& warning : input.warnings) io.err << "magstripe: " << warning << "\n";
  if (input.error) {
    io.err << "magstripe: " << *input.error << "\n";
    return std::nullopt;
  }
  return report::DecodeInput(input, 0, false);
}

}  // namespace

ExitStatus RunDiff(const DiffOptions& options, Streams io) {
  if (options.a == "-" && options.b == "-") return Usage(io, "diff liest nur eine der beiden Eingaben von -", "diff");
  const auto a = Tracks(options.a, io);
  const auto b = a ? Tracks(options.b, io) : std::nullopt;
  if (!a || !b) return kExitUsage;
  bool same = a->size() == b->size();
  std::string text;
  nlohmann::json tracks = nlohmann::json::array();
  for (size_t i = 0; i < std::max(a->size(), b->size()); ++i) {
    const std::string label = options.a + " ↔ " + options.b + ", Spur " + std::to_string(i + 1);
    if (i >= a->size() || i >= b->size()) {
      const char* only = i < a->size() ? "a" : "b";
      text += label + ": nur in " + (i < a->size() ? "A" : "B") + "\n";
      tracks.push_back({{"track", i + 1}, {"same", false}, {"only_in", only}});
      continue;
    }
    const report::TrackDiff diff = report::DiffTracks((*a)[i], (*b)[i], options.showPan);
    same = same && diff.Same();
    text += report::DiffText(label, diff);
    nlohmann::json track = {{"track", i + 1}};
    track.update(report::DiffJson(diff));
    tracks.push_back(track);
  }
  if (options.json) {
    io.out << report::JsonLine({{"a", options.a}, {"b", options.b}, {"same", same}, {"tracks", tracks}});
  } else {
    io.out << text;
  }
  return same ? kExitOk : kExitNotAllOk;
}

SubcommandRun DeclareDiff(CLI::App& app) {
  auto options = std::make_shared<DiffOptions>();
  app.add_option("A", options->a, "die erste Lesung: alles, was decode liest, oder -")->type_name("")->required();
  app.add_option("B", options->b, "die zweite Lesung")->type_name("")->required();
  app.add_flag("--json", options->json, "ein JSON-Dokument statt Text");
  app.add_flag("--show-pan", options->showPan, "Kartennummer ungekürzt zeigen");
  return [options](Streams io) { return RunDiff(*options, io); };
}

}  // namespace cli
