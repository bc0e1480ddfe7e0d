#pragma once
// A recorded swipe on disk as the slot's card source: the file is read here;
// the slot's recorded source decodes the swipe in it.

#include <filesystem>

#include "slot/recorded_swipe_source.h"

namespace platform {

// channel: 0 takes the one with the card, 1.. names one.
slot::RecordedSwipeOpening OpenRecordedSwipe(const std::filesystem::path& path, int channel);

}  // namespace platform
