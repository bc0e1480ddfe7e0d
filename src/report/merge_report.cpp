#include "report/merge_report.h"

#include <algorithm>

#include "report/track_json.h"
#include "report/track_report.h"

namespace report {

namespace {

bool PerChar(const MergeReport& r) { return r.merged.bitsPerChar != 0; }

// "3332333" for up to nine reads, else the counts apart.
std::string AgreementText(const std::vector<decode::Vote>& votes, int reads) {
  std::string text;
  for (size_t i = 0; i < votes.size(); ++i) {
    // From ten reads on a count can have two digits: without the blank, 12 and 1 would read as
    // 121.
    if (reads > 9 && i > 0) text += ' ';
    text += std::to_string(votes[i].agreeing);
  }
  return text;
}

}  // namespace

MergeReport ReportMerge(decode::MergedTrack merged) {
  MergeReport report{std::move(merged), {}};
  report.track = DecodeStoredTrack(report.merged.record, report.merged.bitsPerChar, false);
  return report;
}

std::vector<int> DoubtfulUnits(const MergeReport& report) {
  std::vector<int> units;
  for (int i : report.merged.WithoutMajority()) units.push_back(i + 1);
  // Parity errors are character positions, so among cell numbers they would point to the wrong
  // places.
  if (PerChar(report)) {
    for (int k : report.track.reading.parityErrors) units.push_back(k + 1);
  }
  std::sort(units.begin(), units.end());
  // unique drops only neighbouring duplicates, hence the sort before it. Index 4 without a
  // majority and parity errors at 2 and 4 give 5, 3, 5, which ends as 3, 5.
  units.erase(std::unique(units.begin(), units.end()), units.end());
  return units;
}

bool MergedOk(const MergeReport& report) {
  return report.track.reading.status == decode::TrackStatus::Ok && report.merged.WithoutMajority().empty();
}

std::string MergeText(const std::string& label, const MergeReport& report, bool showPan) {
  const decode::MergedTrack& m = report.merged;
  std::string text = TrackReport(label, report.track, showPan);
  const std::string unit = PerChar(report) ? "Zeichen" : "Zelle";
  text += "  " + std::to_string(m.reads) + " Lesungen, " +
          (m.weighted ? "gewichtet nach der Sicherheit der Taktrückgewinnung"
                      : "ungewichtet (die Eingaben geben keine Sicherheit je Zelle)") +
          "\n";
  if (PerChar(report)) text += "  Stimmen je Zeichen: " + AgreementText(m.votes, m.reads) + "\n";
  for (int i : m.WithoutMajority()) {
    const decode::Vote& v = m.votes[static_cast<size_t>(i)];
    text += "  ohne Mehrheit: " + unit + " " + std::to_string(i + 1) + " (" + std::to_string(v.agreeing) + " von " +
            std::to_string(v.covering) + ")\n";
  }
  if (MergedOk(report)) return text + "  Ergebnis: sicher\n";
  const std::vector<int> doubtful = DoubtfulUnits(report);
  text += "  Ergebnis: zweifelhaft";
  // The list can be empty on a doubtful track, when the status is not Ok though no majority is
  // missing and no parity error is listed; the line then names no positions.
  if (!doubtful.empty()) {
    text += ", " + unit;
    for (size_t i = 0; i < doubtful.size(); ++i) text += (i ? ", " : " ") + std::to_string(doubtful[i]);
    text += " bleiben unsicher";
  }
  return text + "\n";
}

nlohmann::json MergeJson(const MergeReport& report, bool showPan) {
  const decode::MergedTrack& m = report.merged;
  nlohmann::json track = TrackJson(report.track, showPan);
  // Replaces only an Ok status; a failed check keeps the status TrackJson gave it, which says more
  // than "doubtful".
  if (report.track.reading.status == decode::TrackStatus::Ok && !MergedOk(report)) track["status"] = "doubtful";
  nlohmann::json agreeing = nlohmann::json::array();
  nlohmann::json covering = nlohmann::json::array();
  for (const decode::Vote& v : m.votes) {
    agreeing.push_back(v.agreeing);
    covering.push_back(v.covering);
  }
  // The vote arrays are indexed from 0 while "doubtful" counts from 1, so a doubtful 5 belongs to
  // agreeing[4] and covering[4].
  track["merge"] = {{"reads", m.reads},
                    {"weighted", m.weighted},
                    {"voted_per", PerChar(report) ? "char" : "cell"},
                    {"agreeing", agreeing},
                    {"covering", covering},
                    {"doubtful", DoubtfulUnits(report)},
                    {"ok", MergedOk(report)}};
  return track;
}

}  // namespace report
