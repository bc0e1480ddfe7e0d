#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>

#include "cli/convert_command.h"
#include "cli/decode_command.h"
#include "cli/encode_command.h"

namespace cli {

namespace {

std::optional<double> NumberIn(const std::string& text, double low, double high) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// Validators run on the text before CLI11 converts it, so a bad value gets
// this German message instead of the library's.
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

CLI::Validator BitsChoice() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (text == "auto" || (text.size() == 1 && text[0] >= '4' && text[0] <= '9')) return {};
        return "erlaubt sind auto und 4 bis 9";
      },
      "");
}

void GermanLabels(CLI::App& app) {
  auto formatter = app.get_formatter();
  formatter->label("Usage", "Aufruf");
  formatter->label("OPTIONS", "OPTIONEN");
  formatter->label("SUBCOMMAND", "UNTERBEFEHL");
  formatter->label("Positionals", "Argumente");
  formatter->label("REQUIRED", "PFLICHT");
  formatter->column_width(28);
  app.option_defaults()->group("Optionen");
}

CLI::App* Subcommand(CLI::App& app, const char* name, const char* description) {
  CLI::App* sub = app.add_subcommand(name, description);
  sub->group("Unterbefehle");
  sub->set_help_flag("-h,--help", "diese Hilfe");
  sub->allow_extras();
  sub->footer("");  // the reader forms and exit codes belong to the program's own help
  return sub;
}

struct Parsed {
  std::string reader;
  DecodeOptions decode;
  std::string bits = "auto";
  EncodeOptions encode;
  int zeros = -1;
  ConvertOptions convert;
  int bpi = 0;
};

Invocation Done(int exitCode) { return {exitCode, ReaderChoice{}}; }

int Usage(Streams io, const std::string& message) {
  io.err << "magstripe: " << message << "\n"
         << "Aufrufe und Optionen zeigt: magstripe --help\n";
  return kExitUsage;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

}  // namespace

Invocation RunCommandLine(const std::vector<std::string>& args, const char* readerVariable, Streams io) {
  CLI::App app("Magstripe Analyzer: Magnetstreifenkarten lesen, untersuchen, bearbeiten und schreiben.\n"
               "Ohne Unterbefehl startet die Vollbildanwendung.",
               "magstripe");
  GermanLabels(app);
  app.set_help_flag("-h,--help", "diese Hilfe");
  app.set_version_flag("--version", std::string("magstripe ") + MAGSTRIPE_VERSION, "Version anzeigen");
  app.allow_extras();
  app.require_subcommand(0, 1);
  app.footer(std::string("Leser (--reader LESER):\n") + ReaderForms() +
             "\nExit-Codes der Unterbefehle: 0 alles gut, 1 nicht jede Spur fehlerfrei, 2 Aufruf- oder Lesefehler.\n"
             "Hilfe zu einem Unterbefehl: magstripe UNTERBEFEHL --help");

  Parsed p;
  app.add_option("--reader", p.reader, "Leser der Vollbildanwendung (Vorgabe: $MAGSTRIPE_READER, sonst auto)")
      ->type_name("LESER");

  CLI::App* decode = Subcommand(app, "decode", "Spuren dekodieren, Karte erkennen");
  decode->add_flag("--json", p.decode.json, "ein JSON-Dokument je Datei");
  decode->add_option("--bits", p.bits, "Bits je Zeichen: auto (Vorgabe) oder 4 bis 9")
      ->type_name("auto|4..9")
      ->check(BitsChoice());
  decode->add_flag("--repair", p.decode.repair, "verrutschte Bits reparieren (die Datei bleibt unverändert)");
  decode->add_flag("--show-pan", p.decode.showPan, "Kartennummer ungekürzt zeigen");
  decode->add_option("DATEI", p.decode.files, "Kartensatz (.DAT), WAV-Aufnahme, Bit-Text (.txt), Ordner oder - für die Eingabe")
      ->type_name("");

  CLI::App* encode = Subcommand(app, "encode", "eine Spur aus Text bauen und als Kartensatz schreiben");
  encode->add_option("--track", p.encode.track, "Spur 1 (7 Bit), 2 oder 3 (5 Bit)")
      ->type_name("1|2|3")
      ->check(WholeNumberIn(1, 3));
  encode->add_option("--zeros", p.zeros, "führende Nullen (Vorgabe 61 für Spur 1 und 3, 22 für Spur 2)")
      ->type_name("N")
      ->check(WholeNumberIn(0, 1000));
  encode->add_option("-o", p.encode.output, "Ausgabedatei (Vorgabe CARD.DAT)")->type_name("DATEI");
  encode->add_flag("--force", p.encode.force, "eine vorhandene Ausgabedatei ersetzen");
  encode->add_option("TEXT", p.encode.text, "die Zeichen der Spur, mit Start- und Endezeichen")->type_name("");

  CLI::App* convert = Subcommand(app, "convert", "eine Spur in ein anderes Format umwandeln (.dat .txt .wav .json)");
  convert->add_option("EIN", p.convert.input, "Eingabe: Kartensatz, WAV-Aufnahme, Bit-Text oder -")->type_name("");
  convert->add_option("AUS", p.convert.output, "Ausgabe, Format nach der Endung")->type_name("");
  convert->add_option("--bpi", p.bpi, "Schreibdichte der WAV-Ausgabe (Vorgabe 75 bei 5 Bit, 210 bei 7 Bit)")
      ->type_name("N")
      ->check(WholeNumberIn(10, 1000));
  convert->add_option("--speed", p.convert.speed, "Durchzugsgeschwindigkeit in m/s (Vorgabe 0,5)")
      ->type_name("M/S")
      ->check(PositiveNumber());
  convert->add_option("--rate", p.convert.rate, "Abtastrate der WAV-Ausgabe in Hz (Vorgabe 48000)")
      ->type_name("HZ")
      ->check(WholeNumberIn(8000, 384000));

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    io.out << app.help();
    return Done(kExitOk);
  } catch (const CLI::CallForVersion&) {
    io.out << app.version() << "\n";
    return Done(kExitOk);
  } catch (const CLI::ValidationError& e) {
    return Done(Usage(io, std::string("ungültiger Wert bei ") + e.what()));
  } catch (const CLI::ParseError& e) {
    return Done(Usage(io, std::string("ungültiger Aufruf (") + e.what() + ")"));
  }

  const std::vector<std::string> extras = app.remaining(true);
  if (!extras.empty()) return Done(Usage(io, "unbekannte Option oder überzähliges Argument: " + Joined(extras)));

  if (decode->parsed()) {
    if (p.decode.files.empty()) return Done(Usage(io, "decode braucht mindestens eine Datei"));
    p.decode.bitsPerChar = p.bits == "auto" ? 0 : p.bits[0] - '0';
    return Done(RunDecode(p.decode, io));
  }
  if (encode->parsed()) {
    if (encode->count("--track") == 0) return Done(Usage(io, "encode braucht --track 1, 2 oder 3"));
    if (p.encode.text.empty()) return Done(Usage(io, "encode braucht den Text der Spur"));
    if (p.zeros >= 0) p.encode.leadingZeros = p.zeros;
    return Done(RunEncode(p.encode, io));
  }
  if (convert->parsed()) {
    if (p.convert.output.empty()) return Done(Usage(io, "convert braucht eine Eingabe und eine Ausgabe"));
    if (p.bpi > 0) p.convert.bpi = p.bpi;
    return Done(RunConvert(p.convert, io));
  }

  std::string choice = !p.reader.empty() ? p.reader : readerVariable ? readerVariable : "auto";
  ReaderChoiceParse reader = ParseReaderChoice(choice);
  if (reader.error) {
    io.err << "magstripe: " << *reader.error << "\n";
    return Done(kExitUsage);
  }
  return {std::nullopt, reader.choice};
}

}  // namespace cli
