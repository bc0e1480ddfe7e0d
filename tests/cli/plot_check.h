#pragma once
// A plot as a reader sees it: parsed by a real XML parser and rendered by a
// real SVG renderer (rsvg-convert), with what it shows.

#include <nlohmann/json.hpp>
#include <string>

namespace plot_testing {

struct SvgCheck {
  bool parsed = false;    // well-formed XML with an <svg> root
  bool rendered = false;  // rsvg-convert drew it without a word on standard error
  std::string problem;    // what the parser or the renderer said
  nlohmann::json facts;   // see plot_svg_facts.py
};

SvgCheck CheckSvg(const std::string& path);

// The signal as drawn: the path of the envelope; empty where none is drawn.
std::string SignalPath(const std::string& svg);

}  // namespace plot_testing
