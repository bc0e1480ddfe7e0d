#include "cli/plot_check.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/build_paths.h"

namespace plot_testing {

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The command's exit status; its standard output and error land in files beside `path`.
int Run(const std::string& command, const std::string& path, std::string& out, std::string& err) {
  const int status = std::system((command + " >'" + path + ".out' 2>'" + path + ".err'").c_str());
  out = Slurp(path + ".out");
  err = Slurp(path + ".err");
  std::remove((path + ".out").c_str());
  std::remove((path + ".err").c_str());
  // A command ended by a signal has no exit status; -1 keeps it apart from the statuses 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

SvgCheck CheckSvg(const std::string& path) {
  SvgCheck check;
  std::string out, err;
  const std::string script = std::string(testing_paths::kSourceDir) + "/tests/cli/plot_svg_facts.py";
  if (Run("python3 '" + script + "' '" + path + "'", path, out, err) != 0) {
    check.problem = "XML: " + err;
    return check;
  }
  check.parsed = true;
  check.facts = nlohmann::json::parse(out);
  const int rendered = Run("rsvg-convert '" + path + "' -o '" + path + ".png'", path, out, err);
  // The PNG itself is not looked at; if none was made, this removal just fails and its result is
  // ignored.
  std::remove((path + ".png").c_str());
  check.rendered = rendered == 0 && err.empty();
  if (!check.rendered) check.problem = "rsvg-convert (" + std::to_string(rendered) + "): " + err;
  return check;
}

std::string SignalPath(const std::string& svg) {
  const size_t path = svg.find("class=\"signal\" d=\"");
  if (path == std::string::npos) return "";
  const size_t from = svg.find("d=\"", path) + 3;
  return svg.substr(from, svg.find('"', from) - from);
}

}  // namespace plot_testing
