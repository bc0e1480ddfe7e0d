#include "cli/plot_command.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <span>

#include "cli/decode_command.h"
#include "formats/input_file.h"
#include "formats/output_file.h"
#include "flux/recovered_swipe.h"
#include "flux/swipe_decoder.h"
#include "plot/plot_scene.h"
#include "plot/plot_svg.h"
#include "plot/signal_envelope.h"
#include "cli/subcommands.h"
#include "report/shown_track.h"
#include "report/track_result.h"
#include "platform/wav_file.h"

namespace cli {

namespace {

// Around the swipe, a little of the recording on either side.
constexpr double kMarginShare = 0.1;
// In seconds. It takes over for swipes shorter than 0.02 s, whose tenth would be less than this.
constexpr double kLeastMargin = 0.002;

ExitStatus Failed(Streams io, const std::string& message) {
  io.err << "magstripe: " << message << "\n";
  return kExitUsage;
}

// The swipe's signal from its recording, read a block at a time, and its
// flux changes and cells as the swipe decoder found them when the input was
// read; without a swipe (null), the whole recording's signal. The German
// reason when the recording or the time asked for is not there.
std::optional<std::string> AddRecording(plot::PlotPicture& picture, const PlotOptions& options,
                                        const formats::InputReading& input,
                                        const std::vector<report::TrackResult>& tracks, const flux::RecoveredSwipe* swipe) {
  // Standard input has been read by then; its signal is not there a second time.
  if (options.file == "-") return std::string("plot braucht eine Aufnahme als Datei, nicht auf der Standardeingabe");
  std::string error;
  const std::unique_ptr<platform::WavBlocks> recording = platform::WavBlocks::Open(options.file, error);
  if (!recording) return error;
  const double rate = recording->SampleRate();
  const double length = static_cast<double>(recording->Frames()) / rate;
  // Either end given, or no swipe: the other is the recording's.
  const bool chosen = options.from || options.to || !swipe;
  const double margin = swipe ? std::max(kLeastMargin, kMarginShare * (swipe->end - swipe->start)) : 0;
  const double from = options.from.value_or(chosen ? 0.0 : std::max(0.0, swipe->start - margin));
  const double to = std::min(length, options.to.value_or(chosen ? length : swipe->end + margin));
  if (from >= length) return "--von liegt hinter dem Ende der Aufnahme";
  if (to <= from) return "--bis muss nach --von liegen";

  const std::span<const double> fluxTimes = swipe ? std::span<const double>(swipe->fluxTimes) : std::span<const double>();
  plot::SignalEnvelope envelope(rate, from, to, plot::AddSignal(picture, {from, to, fluxTimes}));
  const auto channels = static_cast<size_t>(recording->Channels());
  const auto channel = static_cast<size_t>(std::max(swipe ? input.swipeChannel : 1, 1) - 1);
  const double lastFrame = std::ceil(to * rate) + 1;  // the rest of the recording is not shown
  std::vector<float> samples;
  double frames = 0;
  for (std::span<const float> block = recording->Next(); !block.empty() && frames <= lastFrame; block = recording->Next()) {
    samples.clear();
    for (size_t i = channel; i < block.size(); i += channels) samples.push_back(block[i]);
    envelope.Feed(samples);
    frames += static_cast<double>(samples.size());
  }
  picture.envelope = envelope.Columns();
  std::vector<plot::TimeSpan> hidden;
  for (const report::TrackResult& track : tracks) {
    if (track.cells.end < from || track.cells.start > to) continue;
    const report::ShownTrack shown = report::ShowTrack(track, options.showPan);
    for (const plot::TimeSpan& span : plot::HiddenTimes(shown.hiddenCells, track.cells)) {
      hidden.push_back(span);
    }
  }
  plot::MaskSignal(picture, hidden);
  return std::nullopt;
}

// Compares the files themselves, so another spelling of the path or a link still matches. An
// error, such as an output that does not exist yet, counts as different.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

std::string DefaultPlotName(const std::string& input) {
  return std::filesystem::path(input).replace_extension(".svg").string();
}

ExitStatus RunPlot(const PlotOptions& options, Streams io) {
  if (options.file == "-" && options.output.empty()) return Usage(io, "plot braucht -o, wenn die Eingabe - ist", "plot");
  if (!options.output.empty() && options.output != "-" && !formats::HasExtension(options.output, ".svg")) {
    return Usage(io, options.output + ": plot zeichnet SVG-Bilder, der Name muss auf .svg enden", "plot");
  }
  const formats::InputReading input = formats::ReadInput(options.file, io.in);
  for (const std::string& warning : input.warnings) io.err << "magstripe: " << warning << "\n";
  // A recording without a card is drawn all the same: its signal shows why nothing decodes.
  const bool noCard = input.error && input.recordingWithoutCard;
  if (input.error && !noCard) return Failed(io, *input.error);
  if (input.kind != formats::InputKind::Swipe && (options.from || options.to)) {
    return Usage(io, "--von und --bis gelten nur für Aufnahmen", "plot");
  }
  const size_t count = input.tracks.size();
  if (!noCard && static_cast<size_t>(options.swipe) > count) {
    const std::string what = input.kind == formats::InputKind::Swipe ? ": keinen Durchzug " : ": keine Spur ";
    return Failed(io, options.file + what + std::to_string(options.swipe) + ", nur " + std::to_string(count));
  }
  const std::string output = options.output.empty() ? DefaultPlotName(options.file) : options.output;
  if (output != "-") {
    if (SameFile(output, options.file)) return Failed(io, output + " ist die Eingabe");
    if (std::optional<std::string> refused = formats::RefusedExisting(output, options.force)) return Failed(io, *refused);
  }

  const auto index = static_cast<size_t>(options.swipe - 1);
  bool decodedOk = false;
  plot::PlotPicture picture;
  std::vector<report::TrackResult> tracks;
  if (noCard) {
    picture.file = options.file;
    picture.reading = flux::kNoCardMessage;
  } else {
    tracks = report::DecodeInput(input, 0, false);
    picture = plot::TrackPicture(TrackLabel(options.file, input, index), tracks[index], options.showPan);
    decodedOk = report::TrackOk(tracks[index]);
  }
  if (noCard || input.kind == formats::InputKind::Swipe) {
    const flux::RecoveredSwipe* swipe = noCard ? nullptr : &tracks[index].cells;
    if (std::optional<std::string> why = AddRecording(picture, options, input, tracks, swipe)) return Failed(io, *why);
  }
  const std::string svg = plot::PlotSvg(picture);
  if (output == "-") {
    io.out << svg;
  } else if (std::optional<std::string> why =
                 formats::WriteOutput({output, options.force, options.showPan}, {svg.begin(), svg.end()})) {
    return Failed(io, *why);
  }
  if (noCard) io.err << "magstripe: " << *input.error << "; das Bild zeigt das Signal\n";
  if (output != "-") io.out << output << " geschrieben\n";
  return decodedOk ? kExitOk : kExitNotAllOk;
}

}  // namespace cli
