#pragma once
// The program: start-up, the main loop, shut-down. The loop reads a key, the
// dispatcher runs the one command its binding names (app/bindings.cpp), and
// one redraw follows (app/refresh.cpp).

#include <cstdint>

#include "tui/commands/io.h"
#include "model/session.h"

namespace app {

// Start-up, the main loop until "q", shut-down. Returns the exit code (0);
// Ctrl-C and runtime errors leave through kit's exceptions.
int AnalyzerMain(model::Session& session, const commands::Io& io);

// The start-up up to the first drawn screen, and one pass of the main loop;
// AnalyzerMain is these two and the shut-down. A pass returns the key it
// ended with: the answer to the command's last key wait, else the key typed
// (a blank for a click); "q" ends the program.
void StartUp(model::Session& session, const commands::Io& io);
uint8_t MainLoopPass(model::Session& session, const commands::Io& io);

}  // namespace app
