#pragma once
// The subcommand table: each subcommand's name, help line, options and run.
// A new subcommand is one declaring function and one row in subcommands.cpp.

#include <functional>
#include <span>
#include <string>

#include "cli/exit_status.h"
#include "cli/streams.h"

namespace CLI {
class App;
class Validator;
}

namespace cli {

// Runs a parsed subcommand: checks what the options alone cannot, then works.
using SubcommandRun = std::function<ExitStatus(Streams)>;

struct Subcommand {
  const char* name;
  const char* help;
  // Adds the subcommand's options to `app`; the returned run uses what they parse into.
  SubcommandRun (*declare)(CLI::App& app);
};

std::span<const Subcommand> Subcommands();

// Validators run on the text before CLI11 converts it, so a bad value gets
// their German message instead of the library's. Numbers take a decimal comma
// or point; options of fractions add theirs with transform(), which keeps the
// text in the point's form for the conversion.
CLI::Validator WholeNumberIn(int low, int high);
CLI::Validator PositiveNumber();

// A usage error: the message and where to find help (the subcommand's own,
// where one is named), on standard error.
ExitStatus Usage(Streams io, const std::string& message, const std::string& subcommand = "");

}  // namespace cli
