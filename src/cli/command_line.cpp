#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include "cli/nearest_first.h"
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

Invocation Done(int exitCode) { return {exitCode, readers::ReaderChoice{}}; }

// The subcommand named on the command line, or null.
const CLI::App* Called(const CLI::App& app) {
  const auto called = app.get_subcommands();
  return called.empty() ? nullptr : called.front();
}

std::string CalledName(const CLI::App& app) {
  const CLI::App* called = Called(app);
  return called ? called->get_name() : "";
}

// The options of a command as typed: --long, or -s where there is no long name.
std::vector<std::string> OptionNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    if (!option->get_lnames().empty()) {
      names.push_back("--" + option->get_lnames().front());
    } else if (!option->get_snames().empty()) {
      names.push_back("-" + option->get_snames().front());
    }
  }
  return names;
}

// What was left over, with what would have been taken in its place, the nearest first.
std::string Unknown(const CLI::App& app, const std::string& extra) {
  const CLI::App* called = Called(app);
  if (extra.starts_with("-")) {
    const CLI::App& command = called ? *called : app;
    const std::string typed = extra.substr(0, extra.find('='));
    const std::string who = called ? called->get_name() : "magstripe";
    return "unbekannte Option " + typed + "; " + who + " kennt " + ListOf(NearestFirst(typed, OptionNames(command)));
  }
  if (called) return "überzähliges Argument für " + called->get_name() + ": " + extra;
  std::vector<std::string> names;
  for (const Subcommand& entry : Subcommands()) names.emplace_back(entry.name);
  return "unbekannter Unterbefehl " + extra + "; es gibt " + ListOf(NearestFirst(extra, names));
}

// Names the first required argument of the called subcommand that is missing.
std::string MissingArgument(const CLI::App& app) {
  for (const CLI::App* sub : app.get_subcommands()) {
    for (const CLI::Option* option : sub->get_options()) {
      if (option->get_required() && option->count() == 0) return sub->get_name() + " braucht " + option->get_name();
    }
  }
  return "ein Pflichtargument fehlt";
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
  app.footer(std::string("Leser (--reader LESER):\n") + readers::ReaderForms() +
             "\nExit-Codes der Unterbefehle: 0 alles gut, 1 nicht jede Spur fehlerfrei oder Prüfung abweichend,\n"
             "2 Aufruf-, Geräte- oder Dateifehler.\n"
             "Hilfe zu einem Unterbefehl: magstripe UNTERBEFEHL --help");

  std::string readerText;
  CLI::Option* reader = app.add_option("--reader", readerText, "Leser der Vollbildanwendung (Vorgabe: $MAGSTRIPE_READER, sonst auto)")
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
  } catch (const CLI::RequiredError&) {
    return Done(Usage(io, MissingArgument(app), CalledName(app)));
  } catch (const CLI::ValidationError& e) {
    return Done(Usage(io, std::string("ungültiger Wert bei ") + e.what(), CalledName(app)));
  } catch (const CLI::ParseError& e) {
    return Done(Usage(io, std::string("ungültiger Aufruf (") + e.what() + ")", CalledName(app)));
  }

  // The library keeps the "--" that ends the options among the extras; it is none.
  std::vector<std::string> extras = app.remaining(true);
  std::erase(extras, "--");
  if (!extras.empty()) return Done(Usage(io, Unknown(app, extras.front()), CalledName(app)));

  for (auto& [sub, run] : runs)
    if (sub->parsed()) return Done(run(io));

  // Given, even empty, the option counts; only its absence falls back.
  std::string choice = reader->count() > 0 ? readerText : readerVariable ? readerVariable : "auto";
  readers::ReaderChoiceParse parsed = readers::ParseReaderChoice(choice);
  if (parsed.error) {
    io.err << "magstripe: " << *parsed.error << "\n";
    return Done(kExitUsage);
  }
  return {std::nullopt, parsed.choice};
}

}  // namespace cli
