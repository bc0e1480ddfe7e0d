#pragma once
// A track merged from several reads, reported as decode reports a track,
// with how many reads agreed on each character (or cell) and which stay in
// doubt. A merged track is ok only when its parity, LRC and layout checks
// hold and every character had a majority of the reads.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "decode/read_vote.h"
#include "report/track_result.h"

namespace report {

struct MergeReport {
  decode::MergedTrack merged;
  TrackResult track;  // the merged record decoded
};

MergeReport ReportMerge(decode::MergedTrack merged);

// From 1: characters (the start sentinel being 1) or cells without a majority
// or failing their parity; empty for an ok track.
std::vector<int> DoubtfulUnits(const MergeReport& report);

bool MergedOk(const MergeReport& report);

std::string MergeText(const std::string& label, const MergeReport& report, bool showPan);

// The track as decode --json gives it, its status "doubtful" where the checks
// hold but a majority is missing, and "merge" with the votes.
nlohmann::json MergeJson(const MergeReport& report, bool showPan);

}  // namespace report
