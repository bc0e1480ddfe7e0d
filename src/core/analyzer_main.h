#pragma once

#include "core/analyzer.h"

namespace core {

inline constexpr const char* kMainPrompt =
    "< > ^ v Home End Del PgUp PgDwn F1...F10 0...9 Enter r/w b/i/x/k c f s/l p q";

// The program: start-up, the main loop until "q", shut-down. Returns the exit
// code (0); Ctrl-C and runtime errors leave through kit's exceptions.
int AnalyzerMain(Analyzer& a);

// The start-up up to the first drawn screen, and one pass of the main loop;
// AnalyzerMain is these two and the shut-down.
void StartUp(Analyzer& a);
void MainLoopPass(Analyzer& a);

}  // namespace core
