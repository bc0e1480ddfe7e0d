#include "cli/device_command.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/card_work.h"
#include "cli/exit_status.h"

namespace cli {

namespace {

// What the device answered; none where it did not.
struct DeviceFacts {
  std::optional<uint8_t> model;
  std::optional<std::string> firmware;
  std::optional<devices::MsrCoercivity> coercivity;
};

template <typename T>
nlohmann::json OrNull(const std::optional<T>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

std::string CoercivityName(devices::MsrCoercivity coercivity) {
  return coercivity == devices::MsrCoercivity::kHigh ? "hi" : "lo";
}

void ReportText(const CardWork& work, const DeviceFacts& facts, std::ostream& out) {
  const std::string unanswered = "(keine Antwort)";
  out << "Gerät: " << work.readerText << "\n"
      << "Modell: " << (facts.model ? std::string(1, static_cast<char>(*facts.model)) : unanswered) << "\n"
      << "Firmware: " << facts.firmware.value_or(unanswered) << "\n"
      << "Koerzitivkraft: "
      << (!facts.coercivity                                    ? unanswered
          : *facts.coercivity == devices::MsrCoercivity::kHigh ? "hoch (hi)"
                                                               : "niedrig (lo)")
      << "\n"
      // The device has no command that tells them: what it writes unless told otherwise.
      << "Führende Nullen: " << int{devices::MsrDefaultLeadingZeros(1)} << " auf Spur 1 und 3, "
      << int{devices::MsrDefaultLeadingZeros(2)} << " auf Spur 2 (Vorgabe der Geräte, nicht abfragbar)\n";
}

void ReportJson(const CardWork& work, const DeviceFacts& facts, std::ostream& out) {
  const nlohmann::json document = {
      {"reader", work.readerText},
      {"model", facts.model ? nlohmann::json(std::string(1, static_cast<char>(*facts.model))) : nlohmann::json(nullptr)},
      {"firmware", OrNull(facts.firmware)},
      {"coercivity", facts.coercivity ? nlohmann::json(CoercivityName(*facts.coercivity)) : nlohmann::json(nullptr)},
      {"leading_zeros",
       {{"tracks_1_and_3", devices::MsrDefaultLeadingZeros(1)},
        {"track_2", devices::MsrDefaultLeadingZeros(2)},
        {"asked", false}}}};
  out << document.dump() << "\n";
}

}  // namespace

SubcommandRun DeclareDevice(CLI::App& app) {
  struct Parsed {
    CardWorkText work;
    bool json = false;
  };
  auto p = std::make_shared<Parsed>();
  DeclareCardWork(app, p->work, CardWorkOptions::kReader);
  app.add_flag("--json", p->json, "ein JSON-Dokument statt Text");
  return [p](Streams io) {
    if (auto error = ResolveCardWork(p->work, "device")) return Usage(io, *error, "device");
    const CardWork& work = p->work.work;
    const std::unique_ptr<devices::MsrDevice> opened = OpenCardDevice(work, io.err);
    if (!opened) return kExitUsage;
    devices::MsrDevice& device = *opened;
    DeviceFacts facts;
    facts.model = device.Model();
    facts.firmware = device.Firmware();
    facts.coercivity = device.Coercivity();
    if (p->json) {
      ReportJson(work, facts, io.out);
    } else {
      ReportText(work, facts, io.out);
    }
    // A device that left a question unanswered is not reported as all well.
    return facts.model && facts.firmware && facts.coercivity ? kExitOk : kExitNotAllOk;
  };
}

}  // namespace cli
