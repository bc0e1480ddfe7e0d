#include "cli/erase_command.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "cli/card_work.h"
#include "cli/exit_status.h"

namespace cli {

namespace {

ExitStatus RunErase(const CardWork& work, const std::array<bool, devices::kMsrTrackCount>& tracks, Streams io) {
  std::string named;
  for (int track = 1; track <= devices::kMsrTrackCount; ++track) {
    if (tracks[track - 1]) named += (named.empty() ? "" : ", ") + std::to_string(track);
  }
  const std::string which = (named.size() > 1 ? "Spuren " : "Spur ") + named;
  const std::unique_ptr<devices::MsrDevice> opened = OpenCardDevice(work, io.err);
  if (!opened) return kExitUsage;
  devices::MsrDevice& device = *opened;
  devices::MsrOutcome outcome;
  if (auto why = AwaitCard(device, work, "Karte zum Löschen durchziehen (" + which + ")",
                           [&] { return device.StartErase(tracks); }, outcome, io)) {
    return DeviceFailure(work, CardFailure(*why, outcome, "die Karte"), io);
  }
  io.out << which << " gelöscht\n";
  return kExitOk;
}

}  // namespace

SubcommandRun DeclareErase(CLI::App& app) {
  struct Parsed {
    CardWorkText work;
    std::string track;
  };
  auto p = std::make_shared<Parsed>();
  DeclareCardWork(app, p->work, CardWorkOptions::kWithCoercivity);
  app.add_option("--track", p->track, "Spur 1, 2, 3 oder all")
      ->type_name("1|2|3|all")
      ->required()
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            return text == "1" || text == "2" || text == "3" || text == "all" ? "" : "erlaubt sind 1, 2, 3 und all";
          },
          ""));
  return [p](Streams io) {
    if (auto error = ResolveCardWork(p->work, "erase")) return Usage(io, *error, "erase");
    std::array<bool, devices::kMsrTrackCount> tracks{true, true, true};
    if (p->track != "all") {
      tracks = {false, false, false};
      tracks[p->track[0] - '1'] = true;
    }
    return RunErase(p->work.work, tracks, io);
  };
}

}  // namespace cli
