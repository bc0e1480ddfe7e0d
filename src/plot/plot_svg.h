#pragma once
// A plot of one track as a self-contained SVG: title and legend, the signal
// with its flux changes and the cell boundaries, the characters over their
// cells, the cells, a time axis and the speed profile.

#include <string>

#include "plot/plot_picture.h"

namespace plot {

std::string PlotSvg(const PlotPicture& picture);

}  // namespace plot
