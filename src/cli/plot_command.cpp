#include "cli/plot_command.h"

#include <algorithm>
#include <filesystem>

#include "cli/input_file.h"
#include "cli/plot_scene.h"
#include "cli/plot_svg.h"
#include "cli/signal_envelope.h"
#include "cli/subcommands.h"
#include "cli/track_result.h"
#include "flux/swipe_decoder.h"
#include "platform/wav_file.h"
#include "storage/file_io.h"

namespace cli {

namespace {

// Around the swipe, a little of the recording on either side.
constexpr double kMarginShare = 0.1;
constexpr double kLeastMargin = 0.002;

ExitStatus Failed(Streams io, const std::string& message) {
  io.err << "magstripe: " << message << "\n";
  return kExitUsage;
}

// The recording's signal and flux changes, from the same reading and swipe
// decoder the input's cells came from. The German reason when the time asked
// for is not in the recording.
std::optional<std::string> AddRecording(PlotPicture& picture, const PlotOptions& options) {
  const platform::WavReading wav = platform::ReadWav(options.file);
  if (!wav.error.empty()) return wav.error;
  const flux::SwipeResult swipe = flux::DecodeSwipe(wav.pcm);
  if (swipe.status != flux::SwipeStatus::kDecoded) return options.file + ": " + swipe.message;
  const std::vector<float> samples = wav.pcm.Channel(swipe.channel - 1);
  const double length = static_cast<double>(samples.size()) / wav.pcm.sampleRate;
  const std::vector<double>& flux = swipe.flux.times;
  const double margin = std::max(kLeastMargin, kMarginShare * (flux.back() - flux.front()));
  // Either end given: the other is the recording's.
  const bool chosen = options.from || options.to;
  const double from = options.from.value_or(chosen ? 0.0 : std::max(0.0, flux.front() - margin));
  const double to = std::min(length, options.to.value_or(chosen ? length : flux.back() + margin));
  if (from >= length) {
    return "--von liegt hinter dem Ende der Aufnahme (" + std::to_string(static_cast<int>(length)) + " s)";
  }
  if (to <= from) return "--bis muss nach --von liegen";
  SignalEnvelope envelope(wav.pcm.sampleRate, from, to, AddSignal(picture, {from, to, flux}));
  envelope.Feed(samples);
  picture.envelope = envelope.Columns();
  return std::nullopt;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

std::string DefaultPlotName(const std::string& input) {
  return std::filesystem::path(input).replace_extension(".svg").string();
}

ExitStatus RunPlot(const PlotOptions& options, Streams io) {
  if (options.file == "-" && options.output.empty()) return Usage(io, "plot braucht -o, wenn die Eingabe - ist");
  const InputReading input = ReadInput(options.file, io.in);
  if (input.error) return Failed(io, *input.error);
  if (input.kind != InputKind::Swipe && (options.from || options.to)) {
    return Usage(io, "--von und --bis gelten nur für Aufnahmen");
  }
  const size_t count = input.tracks.size();
  if (static_cast<size_t>(options.swipe) > count) {
    const std::string what = input.kind == InputKind::Swipe ? ": keinen Durchzug " : ": keine Spur ";
    return Failed(io, options.file + what + std::to_string(options.swipe) + ", nur " + std::to_string(count));
  }
  const std::string output = options.output.empty() ? DefaultPlotName(options.file) : options.output;
  if (SameFile(output, options.file)) return Failed(io, output + " ist die Eingabe");
  std::error_code ec;
  if (!options.force && std::filesystem::exists(output, ec)) {
    return Failed(io, output + " gibt es schon (--force ersetzt die Datei)");
  }

  const TrackResult track = DecodeTrackResult(input.tracks[static_cast<size_t>(options.swipe - 1)], 0, false);
  PlotPicture picture = TrackPicture(options.file, track, options.showPan);
  if (input.kind == InputKind::Swipe) {
    if (std::optional<std::string> why = AddRecording(picture, options)) return Failed(io, *why);
  }
  const std::string svg = PlotSvg(picture);
  const storage::FileResult written = storage::WriteFileAtomically(output, {svg.begin(), svg.end()});
  if (!written.ok) return Failed(io, output + ": " + written.reason);
  return track.reading.status == decode::TrackStatus::Ok ? kExitOk : kExitNotAllOk;
}

}  // namespace cli
