#include "cli/decode_command.h"

#include <algorithm>
#include <filesystem>

#include "cli/input_file.h"
#include "cli/track_json.h"
#include "cli/track_report.h"
#include "cli/track_result.h"

namespace cli {

namespace {

// A folder stands for the files in it, in name order.
std::vector<std::string> InputFiles(const std::vector<std::string>& names) {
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
    files.insert(files.end(), inFolder.begin(), inFolder.end());
  }
  return files;
}

}  // namespace

ExitStatus RunDecode(const DecodeOptions& options, Streams io) {
  ExitStatus exitCode = kExitOk;
  for (const std::string& file : InputFiles(options.files)) {
    const InputReading input = ReadInput(file, io.in);
    for (const std::string& warning : input.warnings) io.err << "magstripe: " << warning << "\n";
    if (input.error) {
      io.err << "magstripe: " << *input.error << "\n";
      exitCode = kExitUsage;
      continue;
    }
    std::vector<TrackResult> tracks;
    for (const model::CardRecord& record : input.tracks) {
      tracks.push_back(DecodeTrackResult(record, options.bitsPerChar, options.repair));
      if (tracks.back().reading.status != decode::TrackStatus::Ok && exitCode == kExitOk) exitCode = kExitNotAllOk;
    }
    if (options.json) {
      io.out << FileJson(file, tracks, options.showPan).dump() << "\n";
      continue;
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
      const std::string label = tracks.size() == 1 ? file : file + ", Spur " + std::to_string(i + 1);
      io.out << TrackReport(label, tracks[i], options.showPan);
    }
  }
  return exitCode;
}

}  // namespace cli
