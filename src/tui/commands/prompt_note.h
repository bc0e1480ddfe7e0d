#pragma once
// The note of the reader behind the port (a live input's level, a device's
// state) on the prompt line, after the prompt's text in the cells it leaves
// free. It is asked whenever the keyboard is looked at during a wait.

#include <string>

#include "tui/commands/io.h"

namespace commands {

class PromptNote {
 public:
  // Finds where the prompt's text ends.
  explicit PromptNote(const Io& io);
  // Lets the hand-over tend its reader and shows what it notes.
  void Update();

 private:
  Io io_;  // references only: held by value
  int column_;  // the first cell of the note, absolute
  std::string shown_;
};

}  // namespace commands
