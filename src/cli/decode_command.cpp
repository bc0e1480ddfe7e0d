#include "cli/decode_command.h"

#include <algorithm>
#include <cmath>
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

// Seconds with two decimals and a decimal comma.
std::string Seconds(double seconds) {
  const long hundredths = std::lround(seconds * 100);
  const std::string tail = std::to_string(hundredths % 100);
  return std::to_string(hundredths / 100) + "," + (tail.size() < 2 ? "0" : "") + tail;
}

}  // namespace

std::string TrackLabel(const std::string& file, const InputReading& input, size_t index) {
  std::string label = file;
  if (index < input.swipes.size()) {
    if (input.tracks.size() > 1) label += ", Durchzug " + std::to_string(index + 1);
    label += " (" + Seconds(input.swipes[index].start) + " bis " + Seconds(input.swipes[index].end) + " s)";
  } else if (input.tracks.size() > 1) {
    label += ", Spur " + std::to_string(index + 1);
  }
  return label;
}

ExitStatus RunDecode(const DecodeOptions& options, Streams io) {
  ExitStatus exitCode = kExitOk;
  for (const std::string& file : InputFiles(options.files)) {
    const InputReading input = ReadInput(file, io.in);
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
      nlohmann::json document = FileJson(file, tracks, options.showPan);
      for (size_t i = 0; i < input.swipes.size() && i < tracks.size(); ++i) {
        const SwipeSpan& swipe = input.swipes[i];
        nlohmann::json& track = document["tracks"][i];
        track["start"] = swipe.start;
        track["end"] = swipe.end;
        track["fluxChanges"] = swipe.fluxChanges;
      }
      io.out << document.dump() << "\n";
      continue;
    }
    for (size_t i = 0; i < tracks.size(); ++i) io.out << TrackReport(TrackLabel(file, input, i), tracks[i], options.showPan);
  }
  return exitCode;
}

}  // namespace cli
