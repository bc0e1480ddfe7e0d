#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include "cli/subcommands.h"

namespace cli {

namespace {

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

CLI::App* AddSubcommand(CLI::App& app, const char* name, const char* description) {
  CLI::App* sub = app.add_subcommand(name, description);
  sub->group("Unterbefehle");
  sub->set_help_flag("-h,--help", "diese Hilfe");
  sub->allow_extras();
  sub->footer("");  // the reader forms and exit codes belong to the program's own help
  return sub;
}

Invocation Done(int exitCode) { return {exitCode, ReaderChoice{}}; }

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
             "\nExit-Codes der Unterbefehle: 0 alles gut, 1 nicht jede Spur fehlerfrei oder Prüfung abweichend,\n"
             "2 Aufruf-, Geräte- oder Dateifehler.\n"
             "Hilfe zu einem Unterbefehl: magstripe UNTERBEFEHL --help");

  std::string readerText;
  app.add_option("--reader", readerText, "Leser der Vollbildanwendung (Vorgabe: $MAGSTRIPE_READER, sonst auto)")
      ->type_name("LESER");
  std::vector<std::pair<CLI::App*, SubcommandRun>> runs;
  for (const Subcommand& entry : Subcommands()) {
    CLI::App* sub = AddSubcommand(app, entry.name, entry.help);
    runs.emplace_back(sub, entry.declare(*sub));
  }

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

  for (auto& [sub, run] : runs)
    if (sub->parsed()) return Done(run(io));

  std::string choice = !readerText.empty() ? readerText : readerVariable ? readerVariable : "auto";
  ReaderChoiceParse reader = ParseReaderChoice(choice);
  if (reader.error) {
    io.err << "magstripe: " << *reader.error << "\n";
    return Done(kExitUsage);
  }
  return {std::nullopt, reader.choice};
}

}  // namespace cli
