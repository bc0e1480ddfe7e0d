#include "cli/card_work.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <tuple>

#include "cli/exit_status.h"
#include "cli/subcommands.h"
#include "platform/msr_link_open.h"
#include "readers/swipe_wait.h"

namespace cli {

void DeclareCardWork(CLI::App& app, CardWorkText& text, CardWorkOptions which) {
  app.add_option("--reader", text.work.readerText, "der Leser/Schreiber (Vorgabe: $MAGSTRIPE_READER)")
      ->type_name("LESER");
  app.add_option("--timeout", text.work.timeoutSeconds, "so lange auf jede Karte warten (Vorgabe 30)")
      ->type_name("SEK")
      ->transform(PositiveNumber());
  if (which == CardWorkOptions::kReader) return;
  app.add_option("--coercivity", text.coercivity, "hohe (hi) oder niedrige (lo) Koerzitivkraft (Vorgabe: die des Lesers)")
      ->type_name("hi|lo")
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            return value == "hi" || value == "lo" ? "" : "erlaubt sind hi und lo";
          },
          ""));
  if (which == CardWorkOptions::kWithCoercivity) return;
  app.add_option("--bpi", text.bitsPerInch, "Schreibdichte je Spur, z. B. 1=210,2=75,3=210 (Vorgabe ISO)")
      ->type_name("SPUR=BPI,...");
  app.add_option("--bits", text.bitsPerChar, "Bits je Zeichen je Spur, z. B. 1=7,2=5,3=5 (Vorgabe ISO)")
      ->type_name("SPUR=BITS,...");
}

std::optional<std::string> ResolveCardWork(CardWorkText& text, const std::string& command) {
  CardWork& work = text.work;
  if (work.readerText.empty()) work.readerText = readers::ReaderFromEnvironment();
  if (work.readerText.empty()) return command + " braucht einen Leser/Schreiber: --reader msr:GERÄT";
  const readers::ReaderChoiceParse reader = readers::ParseReaderChoice(work.readerText);
  if (reader.error) return reader.error;
  if (!readers::RowOf(reader.choice.kind).canWrite) {
    return work.readerText + " kann keine Karten schreiben; " + command + " geht nur mit einem Leser/Schreiber (--reader " +
           readers::WritingReaders() + ")";
  }
  work.reader = reader.choice;
  if (!text.coercivity.empty()) {
    work.coercivity = text.coercivity == "hi" ? devices::MsrCoercivity::kHigh : devices::MsrCoercivity::kLow;
  }
  using Parse = TrackValuesParse (*)(std::string_view);
  for (auto [option, parse, into] : {std::tuple<const std::string*, Parse, TrackValues*>{
                                         &text.bitsPerInch, ParseBitsPerInch, &work.bitsPerInch},
                                     std::tuple<const std::string*, Parse, TrackValues*>{
                                         &text.bitsPerChar, ParseBitsPerChar, &work.bitsPerChar}}) {
    if (option->empty()) continue;
    const TrackValuesParse parsed = parse(*option);
    if (parsed.error) return parsed.error;
    *into = parsed.values;
  }
  return std::nullopt;
}

std::unique_ptr<devices::MsrDevice> OpenCardDevice(const CardWork& work, std::ostream& err) {
  devices::MsrOpening opening = platform::OpenMsrDevice(work.reader.path, work.reader.track, work.Coercivity());
  if (!opening.device) {
    err << "magstripe: " << opening.failure << "\n";
    return nullptr;
  }
  if (work.bitsPerInch != TrackValues{}) opening.device->SetDensities(DensitiesOf(work.bitsPerInch));
  return std::move(opening.device);
}

std::optional<std::string> AwaitCard(devices::MsrDevice& device, const CardWork& work, const std::string& prompt,
                                     const std::function<bool()>& start, devices::MsrOutcome& outcome, Streams io) {
  io.out.flush();  // the lines of the cards before come first
  io.err << prompt << " …\n";
  io.err.flush();
  std::optional<std::string> why = readers::AwaitDeviceCard(device, start, work.timeoutSeconds, outcome);
  if (why && work.Coercivity() == devices::MsrCoercivity::kLow && why->find("Schreibfehler") != std::string::npos) {
    *why += "; mit --coercivity hi noch einmal versuchen";
  }
  return why;
}

std::string CardFailure(const std::string& why, const devices::MsrOutcome& outcome, const std::string& what) {
  // Still pending: the wait was given up and the device reset before any card came.
  if (outcome.kind == devices::MsrOutcomeKind::kPending) return why;
  return why + "; " + what + " ist vielleicht nur zum Teil geschrieben";
}

ExitStatus DeviceFailure(const CardWork& work, const std::string& why, Streams io) {
  io.err << "magstripe: " << work.readerText << ": " << why << "\n";
  return kExitUsage;
}

storage::TrackCells Recorded(const storage::TrackCells& cells) {
  const auto first = std::find(cells.begin(), cells.end(), 1);
  const auto last = std::find(cells.rbegin(), cells.rend(), 1).base();
  return first < last ? storage::TrackCells(first, last) : storage::TrackCells{};
}

TrackCheck CheckTrack(int track, const storage::TrackCells& meant, const storage::TrackCells& read) {
  const storage::TrackCells written = Recorded(meant);
  const storage::TrackCells back = Recorded(read);
  const std::string name = "Spur " + std::to_string(track);
  if (back == written) return {true, name + " geprüft: " + std::to_string(written.size()) + " Zellen wie geschrieben"};
  const auto [w, r] = std::mismatch(written.begin(), written.end(), back.begin(), back.end());
  return {false, name + " weicht ab: geschrieben " + std::to_string(written.size()) + " Zellen, gelesen " +
                     std::to_string(back.size()) + ", erste Abweichung bei Zelle " +
                     std::to_string(w - written.begin()) + " (ab der ersten 1)"};
}

}  // namespace cli
