#pragma once
// Waiting on the command line for a card to be swiped: until it has come, the
// time is up, or the user gives up with Esc or Ctrl-C.

#include <functional>
#include <string>

namespace cli {

enum class WaitEnd { kCame, kGivenUp, kTimedOut };

// Asks `came` about every 10 ms whether the swipe is there.
WaitEnd WaitForSwipe(double timeoutSeconds, const std::function<bool()>& came);

// Why nothing came (German), for a wait that did not end with the card.
std::string WaitEndText(WaitEnd end, double timeoutSeconds);

}  // namespace cli
