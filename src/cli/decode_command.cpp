#include "cli/decode_command.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/input_file.h"
#include "formats/mag_file.h"
#include "formats/swipe_wav.h"
#include "report/documented_track.h"
#include "report/track_json.h"
#include "report/track_report.h"
#include "report/track_result.h"
#include "storage/record_codec.h"

namespace cli {

namespace {

// What a folder holds besides card data (notes, pictures, documents decode
// wrote) is passed over: a record file is exactly one record with valid
// fields, a recording starts with its RIFF/WAVE header, a text of bits holds
// a track and nothing but bits (and is never larger than this).
constexpr std::uintmax_t kLargestBitText = 4 * 1024 * 1024;

bool IsCardData(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  std::ifstream file(path, std::ios::binary);
  if (ec || !file) return false;
  std::string bytes(static_cast<size_t>(std::min<std::uintmax_t>(size, 12)), '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (formats::IsWav(bytes)) return true;
  if (size != model::kRecordSize && size > kLargestBitText) return false;
  bytes.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  model::CardRecord record;
  const auto data = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (size == model::kRecordSize && !storage::DecodeRecord(data, record)) return true;
  if (formats::IsMagFile(bytes)) return true;
  const storage::BitTextReading bits = storage::ReadBitText(bytes);
  return !bits.error && !bits.tracks.empty();
}

// A folder stands for its files of card data, in name order; the others are
// named on standard error.
std::vector<std::string> InputFiles(const std::vector<std::string>& names, std::ostream& err) {
  std::vector<std::string> files;
  for (const std::string& name : names) {
    std::error_code ec;
    if (name == "-" || !std::filesystem::is_directory(name, ec)) {
      files.push_back(name);
      continue;
    }
    std::vector<std::string> inFolder;
    for (const auto& entry : std::filesystem::directory_iterator(name, ec)) {
      if (entry.is_regular_file(ec)) inFolder.push_back(entry.path().string());
    }
    std::sort(inFolder.begin(), inFolder.end());
    for (const std::string& file : inFolder) {
      if (IsCardData(file)) {
        files.push_back(file);
      } else {
        err << "magstripe: Hinweis: " << file << ": keine Kartendaten, übersprungen\n";
      }
    }
  }
  return files;
}

// A masked document is shown as it stands: only rebuilding its record needs the whole number.
report::DocumentedInput Decoded(const std::string& file, const formats::InputReading& input,
                                const DecodeOptions& options, std::ostream& err) {
  if (input.maskedDocument) {
    // Its hidden cells cannot be read again, at another width or repaired.
    if (options.bitsPerChar != 0 || options.repair) {
      err << "magstripe: Hinweis: " << file << ": maskierte Spuren zeigt decode, wie das Dokument sie hat; "
          << "--bits und --repair gelten für sie nicht\n";
    }
    return report::DecodeDocumentedInput(file, input, options.bitsPerChar, options.repair);
  }
  if (input.error) return {{}, input.error};
  return {report::DecodeInput(input, options.bitsPerChar, options.repair), std::nullopt};
}

}  // namespace

std::string TrackLabel(const std::string& file, const formats::InputReading& input, size_t index) {
  std::string label = file;
  const formats::InputTrack& track = input.tracks[index];
  if (input.kind == formats::InputKind::Swipe) {
    if (input.tracks.size() > 1) label += ", Durchzug " + std::to_string(index + 1);
    label += report::SwipeTimeText(track.cells);
  } else if (track.source) {
    if (input.tracks.back().source->swipe > 1) label += ", Durchzug " + std::to_string(track.source->swipe);
    label += ", Spur " + std::to_string(track.source->track);
  } else if (track.document) {
    // The card as its document has it: the document's own input, and the track where it is known.
    const formats::DocumentTrack& document = *track.document;
    std::string source = document.file;
    if (document.track) source += (source.empty() ? "Spur " : ", Spur ") + std::to_string(document.track);
    if (!source.empty()) {
      label += " (" + source + ")";
    } else if (input.tracks.size() > 1) {
      label += ", Eintrag " + std::to_string(index + 1);  // which track of the card, nothing says
    }
  } else if (input.tracks.size() > 1) {
    label += ", Spur " + std::to_string(index + 1);
  }
  return label;
}

ExitStatus RunDecode(const DecodeOptions& options, Streams io) {
  ExitStatus exitCode = kExitOk;
  for (const std::string& file : InputFiles(options.files, io.err)) {
    const formats::InputReading input = formats::ReadInput(file, io.in);
    for (const std::string& warning : input.warnings) io.err << "magstripe: " << warning << "\n";
    const report::DocumentedInput documented = Decoded(file, input, options, io.err);
    if (documented.error) {
      io.err << "magstripe: " << *documented.error << "\n";
      if (options.json) io.out << report::JsonLine(report::FileErrorJson(file, *documented.error));
      exitCode = kExitUsage;
      continue;
    }
    const std::vector<report::TrackResult>& tracks = documented.tracks;
    for (const report::TrackResult& track : tracks) {
      if (!report::TrackOk(track) && exitCode == kExitOk) exitCode = kExitNotAllOk;
    }
    if (options.json) {
      io.out << report::JsonLine(report::FileJson(file, tracks, options.showPan, input.warnings));
      continue;
    }
    for (size_t i = 0; i < tracks.size(); ++i) io.out << report::TrackReport(TrackLabel(file, input, i), tracks[i], options.showPan);
  }
  return exitCode;
}

}  // namespace cli
