#include "report/track_diff.h"

#include <algorithm>

#include "decode/read_alignment.h"
#include "report/shown_track.h"
#include "tui/kit/cp437.h"

namespace report {

namespace {

decode::TrackRead ReadOf(const TrackResult& track) {
  return {storage::RecordFromCells(track.cells.Values()).value_or(model::CardRecord{}), {}};
}

// Compares position by position without looking for shifts: "AB" against "AXB" gives 2: B → X and
// 3: nothing → B. An empty string marks the side that has already ended.
std::vector<CharChange> CharChanges(const TrackResult& a, const TrackResult& b, bool showPan) {
  const std::string before = ShowTrack(a, showPan).text;
  const std::string after = ShowTrack(b, showPan).text;
  std::vector<CharChange> changes;
  for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    const std::string x = i < before.size() ? before.substr(i, 1) : "";
    const std::string y = i < after.size() ? after.substr(i, 1) : "";
    // Both masked: the digit is hidden, but that it changed is not.
    if (x != y || (x == "*" && a.reading.text[i] != b.reading.text[i])) changes.push_back({i + 1, x, y});
  }
  return changes;
}

// The field of that key, and its value as shown; none when the track has no such field.
struct NamedField {
  // Points into the TrackResult that was searched, so it must not outlive that track.
  const decode::CardField* field = nullptr;
  std::string shown;
};

// Relies on fieldValues running parallel to the track's fields: one index serves both. The first
// field with the key wins.
NamedField FieldNamed(const TrackResult& track, const ShownTrack& shown, const std::string& key) {
  for (size_t i = 0; i < track.fields.fields.size(); ++i) {
    if (track.fields.fields[i].meaning->key == key) return {&track.fields.fields[i], shown.fieldValues[i]};
  }
  return {};
}

std::vector<FieldChange> FieldChanges(const TrackResult& a, const TrackResult& b, bool showPan) {
  std::vector<FieldChange> changes;
  const std::string kindA = decode::CardKindName(a.fields);
  const std::string kindB = decode::CardKindName(b.fields);
  if (kindA != kindB) changes.push_back({"kind", "Kartenart", kindA, kindB});
  // Union of both tracks' fields by key, A's order first and then what only B has, so each key is
  // reported at most once.
  std::vector<const decode::FieldMeaning*> meanings;
  for (const TrackResult* t : {&a, &b}) {
    for (const decode::CardField& f : t->fields.fields) {
      const bool known = std::any_of(meanings.begin(), meanings.end(),
                                     [&](const decode::FieldMeaning* m) { return std::string(m->key) == f.meaning->key; });
      if (!known) meanings.push_back(f.meaning);
    }
  }
  const ShownTrack shownA = ShowTrack(a, showPan);
  const ShownTrack shownB = ShowTrack(b, showPan);
  for (const decode::FieldMeaning* m : meanings) {
    const NamedField x = FieldNamed(a, shownA, m->key);
    const NamedField y = FieldNamed(b, shownB, m->key);
    // Compares the real values, not the shown ones: two card numbers that look alike once masked
    // still count as a change. A field found on one side only is reported too, with an empty
    // string for the other.
    if (x.field && y.field && x.field->value == y.field->value) continue;
    changes.push_back({m->key, m->label, x.shown, y.shown});
  }
  return changes;
}

// Covers the union of both contents, so cells that only one read has are visited as well.
std::vector<CellRun> CellRuns(const decode::AlignedRead& a, const decode::AlignedRead& b) {
  std::vector<CellRun> runs;
  const int first = std::min(a.content.first, b.content.first);
  const int end = std::max(a.content.end, b.content.end);
  for (int i = first; i < end; ++i) {
    if (a.At(i) == b.At(i)) continue;
    // A run grows only while the differing cells are adjacent. Differences at i = 4, 5 and 9 give
    // {5, 2} and {10, 1}, because first + count is the next position the run would take.
    if (!runs.empty() && runs.back().first + runs.back().count == i + 1) {
      ++runs.back().count;
    } else {
      runs.push_back({i + 1, 1});
    }
  }
  return runs;
}

std::string Shown(const std::string& cp437) { return cp437.empty() ? "–" : "'" + kit::Cp437ToUtf8(cp437) + "'"; }

// The end is inclusive: {5, 2} prints as 5–6, {10, 1} as 10.
std::string CellRunText(const CellRun& run) {
  if (run.count == 1) return std::to_string(run.first);
  return std::to_string(run.first) + "–" + std::to_string(run.first + run.count - 1);
}

}  // namespace

TrackDiff DiffTracks(const TrackResult& a, const TrackResult& b, bool showPan) {
  const std::vector<decode::TrackRead> reads = {ReadOf(a), ReadOf(b)};
  const std::vector<decode::AlignedRead> aligned = decode::AlignReads(reads);
  TrackDiff diff;
  // Character positions are comparable only when both reads have a coding of the same width;
  // otherwise chars stays empty and fields and cells alone decide Same().
  diff.byCoding = decode::HasCoding(aligned[0].reading) && decode::HasCoding(aligned[1].reading) &&
                  aligned[0].reading.bitsPerChar == aligned[1].reading.bitsPerChar;
  diff.reversed = aligned[0].reversed != aligned[1].reversed;
  if (diff.byCoding) diff.chars = CharChanges(a, b, showPan);
  diff.fields = FieldChanges(a, b, showPan);
  diff.cells = CellRuns(aligned[0], aligned[1]);
  return diff;
}

std::string DiffText(const std::string& label, const TrackDiff& diff) {
  std::string text = label + ": " + (diff.Same() ? "gleich" : "verschieden") + " (" +
                     (diff.byCoding ? "an den Startzeichen ausgerichtet" : "an den Zellen ausgerichtet") +
                     (diff.reversed ? ", B rückwärts gelesen" : "") + ")\n";
  for (const CharChange& c : diff.chars) {
    text += "  Zeichen " + std::to_string(c.position) + ": " + Shown(c.before) + " → " + Shown(c.after) + "\n";
  }
  for (const FieldChange& f : diff.fields) {
    text += "  " + f.label + ": " + Shown(f.before) + " → " + Shown(f.after) + "\n";
  }
  if (!diff.cells.empty()) {
    text += "  Zellen";
    for (size_t i = 0; i < diff.cells.size(); ++i) text += (i ? ", " : " ") + CellRunText(diff.cells[i]);
    text += "\n";
  }
  return text;
}

// An absent character or field is an empty string here, where the text form prints a dash.
nlohmann::json DiffJson(const TrackDiff& diff) {
  nlohmann::json chars = nlohmann::json::array();
  for (const CharChange& c : diff.chars) {
    chars.push_back({{"position", c.position}, {"a", kit::Cp437ToUtf8(c.before)}, {"b", kit::Cp437ToUtf8(c.after)}});
  }
  nlohmann::json fields = nlohmann::json::array();
  for (const FieldChange& f : diff.fields) {
    fields.push_back({{"field", f.key}, {"a", kit::Cp437ToUtf8(f.before)}, {"b", kit::Cp437ToUtf8(f.after)}});
  }
  nlohmann::json cells = nlohmann::json::array();
  for (const CellRun& r : diff.cells) cells.push_back({{"first", r.first}, {"count", r.count}});
  return {{"same", diff.Same()},
          {"aligned_by", diff.byCoding ? "start_sentinel" : "cells"},
          {"b_reversed", diff.reversed},
          {"chars", chars},
          {"fields", fields},
          {"cells", cells}};
}

}  // namespace report
