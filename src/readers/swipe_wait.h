#pragma once
// Waiting on the command line for a card to be swiped: until it has come, the
// time is up, or the user gives up with Esc or Ctrl-C.

#include <functional>
#include <optional>
#include <string>

#include "devices/msr_device.h"

namespace readers {

enum class WaitEnd { kCame, kGivenUp, kTimedOut };

// Asks `came` about every 10 ms whether the swipe is there. watchKeys: Esc
// on standard input gives up (not where the swipe itself comes from there).
WaitEnd WaitForSwipe(double timeoutSeconds, const std::function<bool()>& came, bool watchKeys = true);

// Why nothing came (German), for a wait that did not end with the card.
std::string WaitEndText(WaitEnd end, double timeoutSeconds);

// Starts a reader-writer's card command and waits for its card; a swipe too
// fast or too slow starts it again, a wait given up resets the device. None
// when the command is done (its outcome in `outcome`), else why not (German).
std::optional<std::string> AwaitDeviceCard(devices::MsrDevice& device, const std::function<bool()>& start,
                                           double timeoutSeconds, devices::MsrOutcome& outcome);

}  // namespace readers
