#include "cli/card_batch.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "cli/card_work.h"
#include "cli/track_text.h"
#include "decode/track_building.h"

namespace cli {

namespace {

// A table of cards is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMostTableBytes = 4 << 20;

struct Fields {
  std::vector<std::string> values;
  bool ok = true;  // false: a quote left open
};

Fields SplitFields(const std::string& line) {
  Fields fields;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.values.push_back(std::exchange(field, {}));
    } else {
      field += c;
    }
  }
  fields.values.push_back(field);
  fields.ok = !quoted;
  return fields;
}

std::string Trimmed(std::string text) {
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
  return text;
}

BatchCards Refused(std::string why) { return {{}, std::move(why)}; }

// The cells of each track a card writes, built and checked; or why not.
struct BuiltCard {
  devices::MsrTrackCells tracks;
  std::vector<std::string> added;
  std::optional<std::string> error;
};

BuiltCard Build(const BatchCard& card, const CardWork& work) {
  BuiltCard built;
  const devices::MsrDensities densities = DensitiesOf(work.bitsPerInch);
  for (int track = 1; track <= devices::kMsrTrackCount; ++track) {
    const std::string& text = card.texts[track - 1];
    if (text.empty()) continue;
    const TextTrack build = BuildTextTrack(text, track, work.bitsPerChar[track - 1],
                                           decode::DefaultLeadingZeros(track), densities[track - 1]);
    if (build.error) {
      built.error = card.label + ": " + *build.error;
      return built;
    }
    if (build.added) built.added.push_back(card.label + ": " + *build.added);
    built.tracks[track - 1] = storage::CellsOf(build.record);
  }
  if (std::none_of(built.tracks.begin(), built.tracks.end(), [](const auto& t) { return t.has_value(); })) {
    built.error = card.label + ": keine Spur zu schreiben (alle Felder leer)";
  }
  return built;
}

std::string TrackList(const devices::MsrTrackCells& tracks) {
  std::string list;
  for (int track = 1; track <= devices::kMsrTrackCount; ++track) {
    if (!tracks[track - 1]) continue;
    list += (list.empty() ? "" : ", ") + std::to_string(track);
  }
  return list;
}

}  // namespace

BatchCards ParseBatchTable(const std::string& name, const std::string& table) {
  std::istringstream lines(table);
  std::string line;
  std::array<int, devices::kMsrTrackCount> column{-1, -1, -1};
  std::size_t columns = 0;
  BatchCards batch;
  for (int row = 1; std::getline(lines, line); ++row) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = name + ", Zeile " + std::to_string(row);
    if (Trimmed(line).empty()) {
      if (row == 1) return Refused(where + ": die Kopfzeile fehlt (track1, track2, track3)");
      continue;
    }
    const Fields fields = SplitFields(line);
    if (!fields.ok) return Refused(where + ": ein Anführungszeichen ist nicht geschlossen");
    if (row == 1) {
      columns = fields.values.size();
      for (std::size_t i = 0; i < columns; ++i) {
        const std::string header = Trimmed(fields.values[i]);
        for (int track = 1; track <= devices::kMsrTrackCount; ++track) {
          if (header != "track" + std::to_string(track)) continue;
          if (column[track - 1] >= 0) return Refused(where + ": die Spalte " + header + " steht doppelt da");
          column[track - 1] = static_cast<int>(i);
        }
      }
      if (column == std::array<int, 3>{-1, -1, -1}) {
        return Refused(where + ": die Kopfzeile nennt keine Spalte track1, track2 oder track3");
      }
      continue;
    }
    if (fields.values.size() != columns) {
      return Refused(where + ": " + std::to_string(fields.values.size()) + " Felder, die Kopfzeile hat " +
                     std::to_string(columns));
    }
    BatchCard card{"Zeile " + std::to_string(row), row, {}};
    for (int track = 1; track <= devices::kMsrTrackCount; ++track) {
      if (column[track - 1] >= 0) card.texts[track - 1] = Trimmed(fields.values[column[track - 1]]);
    }
    batch.cards.push_back(std::move(card));
  }
  if (batch.cards.empty()) return Refused(name + ": die Tabelle hat keine Karte unter der Kopfzeile");
  return batch;
}

BatchCards NumberedCards(const std::string& pattern, long long start, int count, int track) {
  const std::size_t open = pattern.find("{n");
  const std::size_t close = pattern.find('}', open);
  if (open == std::string::npos || close == std::string::npos) {
    return Refused("--text braucht {n} oder {n:0BREITE} für die Nummer");
  }
  const std::string format = pattern.substr(open + 2, close - open - 2);
  int width = 0;
  if (!format.empty()) {
    if (format.size() < 2 || format[0] != ':' ||
        !std::all_of(format.begin() + 1, format.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        format.size() > 4) {
      return Refused("--text: {n" + format + "} verstehe ich nicht; gemeint ist {n} oder {n:016}");
    }
    width = std::stoi(format.substr(1));
  }
  BatchCards batch;
  for (int i = 0; i < count; ++i) {
    char number[64];
    std::snprintf(number, sizeof number, "%0*lld", width, start + i);
    BatchCard card{"Karte " + std::to_string(i + 1) + " (Nummer " + number + ")", i + 1, {}};
    card.texts[track - 1] = pattern.substr(0, open) + number + pattern.substr(close + 1);
    batch.cards.push_back(std::move(card));
  }
  return batch;
}

ExitStatus RunWriteBatch(const WriteOptions& options, Streams io) {
  const CardWork& work = options.work;
  BatchCards batch;
  if (options.number) {
    batch = NumberedCards(options.text, *options.number, options.count, options.track.value_or(work.reader.track));
  } else {
    std::ifstream file(options.batch, std::ios::binary);
    std::string table;
    if (file) table.assign(std::istreambuf_iterator<char>(file), {});
    if (!file && !file.eof()) {
      batch.error = options.batch + ": lässt sich nicht lesen";
    } else if (table.size() > kMostTableBytes) {
      batch.error = options.batch + ": zu groß für eine Tabelle von Karten";
    } else {
      batch = ParseBatchTable(options.batch, table);
    }
  }
  if (batch.error) {
    io.err << "magstripe: " << *batch.error << "\n";
    return kExitUsage;
  }
  // Every card is checked before the first is written, so a bad row never
  // stops the batch halfway.
  std::vector<BuiltCard> built;
  for (const BatchCard& card : batch.cards) {
    built.push_back(Build(card, work));
    if (built.back().error) {
      io.err << "magstripe: " << (options.number ? "" : options.batch + ", ") << *built.back().error << "\n";
      return kExitUsage;
    }
    for (const std::string& added : built.back().added) io.err << "magstripe: " << added << "\n";
  }
  const auto first = std::find_if(batch.cards.begin(), batch.cards.end(),
                                  [&](const BatchCard& card) { return card.row >= options.from; });
  if (first == batch.cards.end()) {
    io.err << "magstripe: --from " << options.from << ": danach kommt keine Karte mehr\n";
    return kExitUsage;
  }
  const std::unique_ptr<devices::MsrDevice> opened = OpenCardDevice(work, io.err);
  if (!opened) return kExitUsage;
  devices::MsrDevice& device = *opened;
  const auto stop = [&](const BatchCard& card, ExitStatus status) {
    io.err << "magstripe: angehalten bei " << card.label << "; weiter mit --from " << card.row << "\n";
    return status;
  };
  for (auto it = first; it != batch.cards.end(); ++it) {
    const BatchCard& card = *it;
    const devices::MsrTrackCells& tracks = built[static_cast<std::size_t>(it - batch.cards.begin())].tracks;
    devices::MsrOutcome outcome;
    if (auto why = AwaitCard(device, work, card.label + ": Karte durchziehen (Spur " + TrackList(tracks) + ")",
                             [&] { return device.StartRawWrite(tracks); }, outcome, io)) {
      io.out << card.label << ": nicht geschrieben: " << CardFailure(*why, outcome, "diese Karte") << "\n";
      return stop(card, kExitUsage);
    }
    if (!options.verify) {
      io.out << card.label << ": geschrieben\n";
      continue;
    }
    if (auto why = AwaitCard(device, work, card.label + ": zum Prüfen noch einmal durchziehen",
                             [&] { return device.StartRawRead(); }, outcome, io)) {
      io.out << card.label << ": geschrieben, nicht geprüft: " << *why << "\n";
      return stop(card, kExitUsage);
    }
    bool same = true;
    for (int track = 1; track <= devices::kMsrTrackCount; ++track) {
      if (!tracks[track - 1]) continue;
      const TrackCheck check = CheckTrack(track, *tracks[track - 1], outcome.Track(track));
      if (!check.same) io.out << card.label << ": " << check.line << "\n";
      same = same && check.same;
    }
    if (!same) return stop(card, kExitNotAllOk);
    io.out << card.label << ": geschrieben und geprüft\n";
  }
  return kExitOk;
}

}  // namespace cli
