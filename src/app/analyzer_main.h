#pragma once

#include "commands/analyzer.h"

namespace app {

inline constexpr const char* kMainPrompt =
    "< > ^ v Home End Del PgUp PgDwn F1...F10 0...9 Enter r/w b/i/x/k c f s/l p q";

// The program: start-up, the main loop until "q", shut-down. Returns the exit
// code (0); Ctrl-C and runtime errors leave through kit's exceptions.
int AnalyzerMain(commands::Analyzer& a);

// The start-up up to the first drawn screen, and one pass of the main loop;
// AnalyzerMain is these two and the shut-down.
void StartUp(commands::Analyzer& a);
void MainLoopPass(commands::Analyzer& a);

}  // namespace app
