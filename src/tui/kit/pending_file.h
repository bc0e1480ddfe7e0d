#pragma once
// The temporary file of a save in progress, kept where the handlers of the
// ending signals can reach it, so that a save cut short by SIGTERM, SIGHUP or
// SIGINT leaves no "NAME.tmpXXXXXX" behind.

namespace kit {

// Called by the writer with the ending signals held back, so a handler never
// sees half a name. A name too long to keep is not kept.
void SetPendingFile(const char* name);
void ClearPendingFile();

// Async-signal-safe: removes the pending file, if there is one.
void RemovePendingFile();

}  // namespace kit
