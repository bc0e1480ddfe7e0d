#include "cli/subcommands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

#include "cli/convert_command.h"
#include "cli/copy_command.h"
#include "cli/decode_command.h"
#include "cli/diff_command.h"
#include "cli/encode_command.h"
#include "cli/merge_command.h"
#include "cli/device_command.h"
#include "cli/erase_command.h"
#include "cli/plot_command.h"
#include "cli/read_command.h"
#include "cli/write_command.h"

namespace cli {

namespace {

// Numbers are printed with a decimal comma, so one is read as well as a point:
// the text becomes the point's form, which the option's conversion then reads.
std::optional<double> NumberIn(std::string& text, double low, double high) {
  std::replace(text.begin(), text.end(), ',', '.');
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // NaN passes every comparison, so it is refused by name, as infinities are.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

CLI::Validator WholeNumberIn(int low, int high) {
  return CLI::Validator(
      [low, high](std::string& text) -> std::string {
        const std::optional<double> v = NumberIn(text, low, high);
        if (v && *v == static_cast<int>(*v)) return {};
        return "muss eine ganze Zahl von " + std::to_string(low) + " bis " + std::to_string(high) + " sein";
      },
      "");
}

CLI::Validator PositiveNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::optional<double> v = NumberIn(text, 1e-6, 1e6);
        return v ? std::string() : "muss eine positive Zahl sein";
      },
      "");
}

namespace {

CLI::Validator Seconds() {
  return CLI::Validator(
      [](std::string& text) -> std::string { return NumberIn(text, 0, 1e6) ? std::string() : "muss eine Zahl ab 0 sein"; },
      "");
}

CLI::Validator BitsChoice() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (text == "auto" || (text.size() == 1 && text[0] >= '4' && text[0] <= '9')) return {};
        return "erlaubt sind auto und 4 bis 9";
      },
      "");
}

SubcommandRun DeclareDecode(CLI::App& app) {
  struct Parsed {
    DecodeOptions options;
    std::string bits = "auto";
  };
  auto p = std::make_shared<Parsed>();
  app.add_flag("--json", p->options.json, "ein JSON-Dokument je Eingabe, auch für unlesbare (mit \"error\")");
  app.add_option("--bits", p->bits, "Bits je Zeichen: auto (Vorgabe) oder 4 bis 9")
      ->type_name("auto|4..9")
      ->check(BitsChoice());
  app.add_flag("--repair", p->options.repair, "verrutschte Bits reparieren (die Datei bleibt unverändert)");
  app.add_flag("--show-pan", p->options.showPan,
               "Kartennummer ungekürzt zeigen (sonst in Text, JSON und Bits maskiert: erste 6 und letzte 4 Ziffern)");
  app.add_option("DATEI", p->options.files,
                 "Kartensatz (.DAT), WAV-Aufnahme, Bit-Text (.txt), JSON von decode/convert, Ordner (nur "
                 "Dateien mit Kartendaten, nach Inhalt erkannt; andere übersprungen) oder - für die Eingabe")
      ->type_name("")
      ->required();
  return [p](Streams io) {
    p->options.bitsPerChar = p->bits == "auto" ? 0 : p->bits[0] - '0';
    return RunDecode(p->options, io);
  };
}

SubcommandRun DeclareEncode(CLI::App& app) {
  struct Parsed {
    EncodeOptions options;
    int zeros = -1;
  };
  auto p = std::make_shared<Parsed>();
  app.add_option("--track", p->options.track, "Spur 1 (7 Bit), 2 oder 3 (5 Bit)")
                           ->type_name("1|2|3")
                           ->check(WholeNumberIn(1, 3))
                           ->required();
  app.add_option("--zeros", p->zeros, "führende Nullen (Vorgabe 61 für Spur 1 und 3, 22 für Spur 2)")
      ->type_name("N")
      ->check(WholeNumberIn(0, 1000));
  app.add_option("-o", p->options.output, "Ausgabedatei (Vorgabe CARD.DAT)")->type_name("DATEI");
  app.add_flag("--force", p->options.force, "eine vorhandene Ausgabedatei ersetzen");
  app.add_option("TEXT", p->options.text, "die Zeichen der Spur; fehlende Start- und Endezeichen werden ergänzt")
      ->type_name("")
      ->required();
  return [p](Streams io) {
    if (p->options.text.empty()) return Usage(io, "encode braucht den Text der Spur", "encode");
    if (p->zeros >= 0) p->options.leadingZeros = p->zeros;
    return RunEncode(p->options, io);
  };
}

SubcommandRun DeclareConvert(CLI::App& app) {
  struct Parsed {
    ConvertOptions options;
    int bpi = 0;
  };
  auto p = std::make_shared<Parsed>();
  app.add_option("EIN", p->options.input, "Eingabe: Kartensatz, WAV-Aufnahme, Bit-Text, JSON von decode/convert oder -")
      ->type_name("")
      ->required();
  app.add_option("AUS", p->options.output, "Ausgabe, Format nach der Endung")->type_name("")->required();
  app.add_option("--bpi", p->bpi, "Schreibdichte der WAV-Ausgabe (Vorgabe 75 bei 5 Bit, 210 bei 7 Bit)")
      ->type_name("N")
      ->check(WholeNumberIn(10, 1000));
  app.add_option("--speed", p->options.speed, "Durchzugsgeschwindigkeit in m/s (Vorgabe 0,5)")
      ->type_name("M/S")
      ->transform(PositiveNumber());
  app.add_option("--rate", p->options.rate, "Abtastrate der WAV-Ausgabe in Hz (Vorgabe 48000)")
      ->type_name("HZ")
      ->check(WholeNumberIn(8000, 192000));
  app.add_flag("--force", p->options.force, "eine vorhandene Ausgabedatei ersetzen");
  app.add_flag("--show-pan", p->options.showPan,
               "Kartennummer in der .json- und .mag-Ausgabe ungekürzt (nötig, um sie zurückzuwandeln oder zu "
               "emulieren); .dat, .txt und .wav enthalten die Spur immer ganz");
  return [p](Streams io) {
    if (p->bpi > 0) p->options.bpi = p->bpi;
    return RunConvert(p->options, io);
  };
}

SubcommandRun DeclarePlot(CLI::App& app) {
  struct Parsed {
    PlotOptions options;
    double from = 0;
    double to = 0;
  };
  auto p = std::make_shared<Parsed>();
  app.add_option("DATEI", p->options.file, "Kartensatz (.DAT), WAV-Aufnahme, Bit-Text (.txt) oder - für die Eingabe")
      ->type_name("")
      ->required();
  app.add_option("-o", p->options.output, "Ausgabedatei (Vorgabe: DATEI mit der Endung .svg; - für die Standardausgabe)")
      ->type_name("AUS.svg");
  CLI::Option* from =
      app.add_option("--from,--von", p->from, "Beginn des Ausschnitts in Sekunden (nur Aufnahmen)")->type_name("SEK")->transform(Seconds());
  CLI::Option* to =
      app.add_option("--to,--bis", p->to, "Ende des Ausschnitts in Sekunden (nur Aufnahmen)")->type_name("SEK")->transform(Seconds());
  app.add_option("--swipe", p->options.swipe, "welche Spur der Eingabe, von 1 an (Vorgabe 1)")
      ->type_name("N")
      ->check(WholeNumberIn(1, 1000));
  app.add_flag("--show-pan", p->options.showPan, "Kartennummer ungekürzt zeigen");
  app.add_flag("--force", p->options.force, "eine vorhandene Ausgabedatei ersetzen");
  return [p, from, to](Streams io) {
    if (from->count() > 0) p->options.from = p->from;
    if (to->count() > 0) p->options.to = p->to;
    return RunPlot(p->options, io);
  };
}

constexpr Subcommand kSubcommands[] = {
    {"decode", "Spuren dekodieren, Karte erkennen", DeclareDecode},
    {"encode", "eine Spur aus Text bauen und als Kartensatz schreiben", DeclareEncode},
    {"convert", "eine Spur in ein anderes Format umwandeln (.dat .txt .wav .json .mag)", DeclareConvert},
    {"read", "eine Karte durchziehen, dekodieren und als Kartensatz speichern", DeclareRead},
    {"write", "einen Kartensatz oder Text auf eine Karte schreiben (Leser/Schreiber)", DeclareWrite},
    {"plot", "eine Spur als SVG-Bild zeichnen: Signal, Flusswechsel, Zellen und Zeichen", DeclarePlot},
    {"diff", "zwei Lesungen einer Karte nach Inhalt vergleichen: Zeichen, Felder und Zellen", DeclareDiff},
    {"merge", "mehrere Lesungen einer Karte durch Abstimmung zu einer Spur zusammenführen", DeclareMerge},
    {"copy", "eine Karte Zelle für Zelle auf eine leere kopieren (Leser/Schreiber)", DeclareCopy},
    {"erase", "Spuren einer Karte löschen (Leser/Schreiber)", DeclareErase},
    {"device", "den Leser/Schreiber abfragen: Modell, Firmware, Koerzitivkraft", DeclareDevice},
};

}  // namespace

std::span<const Subcommand> Subcommands() { return kSubcommands; }

ExitStatus Usage(Streams io, const std::string& message, const std::string& subcommand) {
  io.err << "magstripe: " << message << "\n"
         << "Aufrufe und Optionen zeigt: magstripe " << (subcommand.empty() ? "" : subcommand + " ") << "--help\n";
  return kExitUsage;
}

}  // namespace cli
