#pragma once
// What every pick list of a run shares: whether typing searches, and what
// ended the last list.

namespace model {

// What ended a list (the numbers are the kit's own codes for them).
enum class PickExit { kNone = 0, kLeft = 8, kSelected = 9 };

struct PickListState {
  PickExit pickExitCommand = PickExit::kNone;  // what ended the last list
  int pickSearchMode = 1;  // 1: typed characters search the item texts; 0: they do nothing
};

}  // namespace model
