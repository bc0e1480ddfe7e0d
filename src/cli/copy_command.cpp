#include "cli/copy_command.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "cli/card_work.h"
#include "cli/exit_status.h"
#include "cli/track_text.h"
#include "report/track_result.h"
#include "flux/recovered_swipe.h"

namespace cli {

namespace {

using TrackChoice = std::array<bool, devices::kMsrTrackCount>;

// "1,3": the tracks named, each once.
std::optional<TrackChoice> ParseTrackList(const std::string& text) {
  TrackChoice chosen{};
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int track = text[i] - '0';
    const bool separated = i + 1 == text.size() || text[i + 1] == ',';
    if (track < 1 || track > devices::kMsrTrackCount || !separated || chosen[track - 1]) return std::nullopt;
    chosen[track - 1] = true;
  }
  if (chosen == TrackChoice{}) return std::nullopt;
  return chosen;
}

// A raw read starts at the first 1; the card holds the device's own
// leading zeros before it, and so will the copy. A device that reads the
// zeros too gives them as they are. Trailing zeros are the card's blank
// rest: the device writes its own to the card's end.
storage::TrackCells CopyCells(const devices::MsrCells& read, int track) {
  storage::TrackCells cells = read;
  cells.erase(std::find(cells.rbegin(), cells.rend(), 1).base(), cells.end());
  if (!cells.empty() && cells.front() == 1) return devices::WithLeadingZeros(cells, track);
  return cells;
}

// What the original's track decodes to, so the user sees what is copied.
std::string Decoding(const storage::TrackCells& cells, int bitsPerChar) {
  if (cells.size() > static_cast<size_t>(model::kCellCount)) return "länger als ein Kartensatz, nicht dekodiert";
  const decode::TrackStatus status = report::DecodeTrackResult(flux::RecoveredSwipe::Untimed(cells), bitsPerChar, false).reading.status;
  if (status == decode::TrackStatus::Ok) return "dekodiert sauber";
  return std::string("dekodiert nicht sauber (") + decode::TrackStatusName(status) + "), wird Zelle für Zelle kopiert";
}

ExitStatus RunCopy(const CardWork& work, const TrackChoice& chosen, bool verify, Streams io) {
  const std::unique_ptr<devices::MsrDevice> opened = OpenCardDevice(work, io.err);
  if (!opened) return kExitUsage;
  devices::MsrDevice& device = *opened;
  devices::MsrOutcome original;
  if (auto why = AwaitCard(device, work, "Das Original durchziehen", [&] { return device.StartRawRead(); }, original,
                           io)) {
    return DeviceFailure(work, *why, io);
  }
  if (original.readError) {
    return DeviceFailure(work, "das Gerät meldet beim Original einen Lesefehler; nichts geschrieben, noch einmal versuchen",
                         io);
  }
  const devices::MsrDensities densities = DensitiesOf(work.bitsPerInch);
  devices::MsrTrackCells tracks;
  for (int track = 1; track <= devices::kMsrTrackCount; ++track) {
    if (!chosen[track - 1]) continue;
    const storage::TrackCells cells = CopyCells(original.Track(track), track);
    if (cells.empty()) {
      io.out << "Spur " << track << ": auf dem Original leer, auf der Kopie nicht beschrieben\n";
      continue;
    }
    if (auto tooLong = TooLongForTheCard(cells, track, densities[track - 1])) return DeviceFailure(work, *tooLong, io);
    io.out << "Spur " << track << ": " << Recorded(cells).size() << " Zellen gelesen, "
           << Decoding(cells, work.bitsPerChar[track - 1]) << "\n";
    tracks[track - 1] = cells;
  }
  if (std::none_of(tracks.begin(), tracks.end(), [](const auto& t) { return t.has_value(); })) {
    return DeviceFailure(work, "das Original trägt auf den gewählten Spuren nichts; nichts geschrieben", io);
  }
  devices::MsrOutcome outcome;
  if (auto why = AwaitCard(device, work, "Die leere Karte durchziehen",
                           [&] { return device.StartRawWrite(tracks); }, outcome, io)) {
    return DeviceFailure(work, CardFailure(*why, outcome, "die Kopie"), io);
  }
  io.out << "Kopie geschrieben\n";
  if (!verify) return kExitOk;
  if (auto why = AwaitCard(device, work, "Zum Prüfen die Kopie durchziehen", [&] { return device.StartRawRead(); },
                           outcome, io)) {
    return DeviceFailure(work, *why, io);
  }
  bool same = true;
  for (int track = 1; track <= devices::kMsrTrackCount; ++track) {
    if (!tracks[track - 1]) continue;
    const TrackCheck check = CheckTrack(track, *tracks[track - 1], outcome.Track(track));
    io.out << check.line << "\n";
    same = same && check.same;
  }
  return same ? kExitOk : kExitNotAllOk;
}

}  // namespace

SubcommandRun DeclareCopy(CLI::App& app) {
  struct Parsed {
    CardWorkText work;
    std::string tracks = "1,2,3";
    bool verify = false;
  };
  auto p = std::make_shared<Parsed>();
  DeclareCardWork(app, p->work, CardWorkOptions::kWithDensities);
  app.add_option("--tracks", p->tracks, "die Spuren, die kopiert werden (Vorgabe 1,2,3)")->type_name("1,2,3");
  app.add_flag("--verify", p->verify, "die Kopie danach noch einmal lesen und Zelle für Zelle vergleichen");
  return [p](Streams io) {
    const std::optional<TrackChoice> chosen = ParseTrackList(p->tracks);
    if (!chosen) return Usage(io, "--tracks " + p->tracks + ": erlaubt sind Spuren 1, 2 und 3, mit Kommas, z. B. 1,3", "copy");
    if (auto error = ResolveCardWork(p->work, "copy")) return Usage(io, *error, "copy");
    return RunCopy(p->work.work, *chosen, p->verify, io);
  };
}

}  // namespace cli
