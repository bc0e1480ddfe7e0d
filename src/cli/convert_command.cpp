#include "cli/convert_command.h"

#include "cli/input_file.h"
#include "cli/swipe_wav.h"
#include "cli/track_json.h"
#include "cli/track_result.h"
#include "decode/format.h"
#include "decode/sentinels.h"
#include "decode/track_reading.h"
#include "model/view_options.h"
#include "storage/file_io.h"
#include "storage/record_codec.h"

namespace cli {

namespace {

// Cells without a record around them get the coding the ranking finds and
// the window the sentinel search gives it, as a card read would.
model::CardRecord PlacedRecord(const model::CardRecord& cells) {
  model::CardRecord record = cells;
  record.bitsPerChar = decode::BestReading(cells, 0).bitsPerChar;
  decode::FindSentinels(record, model::ViewOptions{}, decode::FormatFor(record.bitsPerChar, model::DecodeFormat{}));
  return record;
}

std::optional<std::string> Written(const std::string& path, const std::string& text) {
  const storage::FileResult r = storage::WriteFileAtomically(path, {text.begin(), text.end()});
  return r.ok ? std::nullopt : std::optional<std::string>(path + ": " + r.reason);
}

std::optional<std::string> OneTrack(const ConvertOptions& o, const InputReading& input) {
  if (input.tracks.size() == 1) return std::nullopt;
  return o.input + ": " + std::to_string(input.tracks.size()) + " Spuren, " + o.output + " fasst nur eine";
}

std::optional<std::string> Convert(const ConvertOptions& o, const InputReading& input) {
  if (HasExtension(o.output, ".txt")) {
    std::vector<storage::TrackCells> tracks;
    for (const model::CardRecord& record : input.tracks) tracks.push_back(CellsOf(record));
    return Written(o.output, storage::WriteBitText(tracks));
  }
  if (HasExtension(o.output, ".json")) {
    return Written(o.output, JsonLine(FileJson(o.input, DecodeInput(input, 0, false), o.showPan, input.warnings)));
  }
  if (HasExtension(o.output, ".dat")) {
    if (auto refused = OneTrack(o, input)) return refused;
    const model::CardRecord& track = input.tracks.front();
    const storage::RecordBytes bytes =
        storage::EncodeRecord(input.kind == InputKind::RecordFile ? track : PlacedRecord(track));
    const storage::FileResult r = storage::WriteFileAtomically(o.output, {bytes.begin(), bytes.end()});
    return r.ok ? std::nullopt : std::optional<std::string>(o.output + ": " + r.reason);
  }
  if (HasExtension(o.output, ".wav")) {
    if (auto refused = OneTrack(o, input)) return refused;
    const model::CardRecord& track = input.tracks.front();
    SwipeTiming timing{o.bpi.value_or(decode::BestReading(track, 0).bitsPerChar == 7 ? 210 : 75), o.speed, o.rate};
    return WriteSwipe(o.output, CellsOf(track), timing);
  }
  return o.output + ": unbekanntes Ausgabeformat (erlaubt: .dat, .txt, .wav, .json)";
}

}  // namespace

ExitStatus RunConvert(const ConvertOptions& options, Streams io) {
  const InputReading input = ReadInput(options.input, io.in);
  for (const std::string& warning : input.warnings) io.err << "magstripe: " << warning << "\n";
  std::optional<std::string> error = input.error ? input.error : Convert(options, input);
  if (error) {
    io.err << "magstripe: " << *error << "\n";
    return kExitUsage;
  }
  return kExitOk;
}

}  // namespace cli
