#include "cli/convert_command.h"

#include "formats/input_file.h"
#include "formats/output_file.h"
#include "formats/swipe_wav.h"
#include "report/mag_text.h"
#include "report/track_json.h"
#include "report/track_result.h"
#include "decode/track_reading.h"
#include "storage/record_codec.h"

namespace cli {

namespace {

std::optional<std::string> OneTrack(const ConvertOptions& o, const formats::InputReading& input) {
  if (input.tracks.size() == 1) return std::nullopt;
  return o.input + ": " + std::to_string(input.tracks.size()) + " Spuren, " + o.output + " fasst nur eine";
}

std::optional<std::string> Convert(const ConvertOptions& o, const formats::InputReading& input) {
  // A masked document is the only output without the whole track.
  const formats::OutputFile whole{o.output, o.force, true};
  if (formats::HasExtension(o.output, ".txt")) {
    std::vector<storage::TrackCells> tracks;
    for (const formats::InputTrack& track : input.tracks) tracks.push_back(track.cells.Values());
    const std::string text = storage::WriteBitText(tracks);
    return formats::WriteOutput(whole, {text.begin(), text.end()});
  }
  if (formats::HasExtension(o.output, ".json")) {
    const std::string text = report::JsonLine(report::FileJson(o.input, report::DecodeInput(input, 0, false), o.showPan, input.warnings));
    return formats::WriteOutput({o.output, o.force, o.showPan}, {text.begin(), text.end()});
  }
  if (formats::HasExtension(o.output, ".mag")) {
    const report::MagText mag = report::MagFileText(report::DecodeInput(input, 0, false), o.showPan);
    if (mag.error) return o.input + ": " + *mag.error;
    return formats::WriteOutput(whole, {mag.text.begin(), mag.text.end()});
  }
  if (formats::HasExtension(o.output, ".dat")) {
    if (auto refused = OneTrack(o, input)) return refused;
    const model::CardRecord track = formats::RecordOf(input.tracks.front());
    const storage::RecordBytes bytes =
        storage::EncodeRecord(input.kind == formats::InputKind::RecordFile ? track : decode::PlacedRecord(track));
    return formats::WriteOutput(whole, {bytes.begin(), bytes.end()});
  }
  if (formats::HasExtension(o.output, ".wav")) {
    if (auto refused = OneTrack(o, input)) return refused;
    const formats::InputTrack& track = input.tracks.front();
    const int bitsPerChar = decode::BestReading(formats::RecordOf(track), 0).bitsPerChar;
    formats::SwipeTiming timing{o.bpi.value_or(bitsPerChar == 7 ? 210 : 75), o.speed, o.rate};
    return formats::WriteSwipe(whole, track.cells.Values(), timing);
  }
  return o.output + ": unbekanntes Ausgabeformat (erlaubt: .dat, .txt, .wav, .json, .mag)";
}

}  // namespace

ExitStatus RunConvert(const ConvertOptions& options, Streams io) {
  std::optional<std::string> error = formats::RefusedExisting(options.output, options.force);
  if (!error) {
    const formats::InputReading input = formats::ReadInput(options.input, io.in);
    for (const std::string& warning : input.warnings) io.err << "magstripe: " << warning << "\n";
    error = input.error ? input.error : Convert(options, input);
  }
  if (error) {
    io.err << "magstripe: " << *error << "\n";
    return kExitUsage;
  }
  return kExitOk;
}

}  // namespace cli
