#include "tui/kit/pending_file.h"

#include <limits.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace kit {
namespace {

// Static memory: a handler may neither allocate nor lock.
char pendingName[PATH_MAX];
volatile std::sig_atomic_t pending = 0;

}  // namespace

void SetPendingFile(const char* name) {
  pending = 0;
  const size_t length = std::strlen(name);
  if (length >= sizeof pendingName) return;
  std::memcpy(pendingName, name, length + 1);
  pending = 1;
}

void ClearPendingFile() { pending = 0; }

void RemovePendingFile() {
  if (!pending) return;
  pending = 0;
  ::unlink(pendingName);
}

}  // namespace kit
