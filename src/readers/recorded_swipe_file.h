#pragma once
// A recorded swipe on disk as the slot's card source: the file is read a
// block at a time and the swipe in it decoded once, here.

#include <filesystem>
#include <memory>
#include <string>

#include "slot/recorded_swipe_source.h"

namespace readers {

struct RecordedSwipeOpening {
  std::unique_ptr<slot::RecordedSwipeSource> source;
  std::string failure;  // why not, in German (UTF-8, for standard error)
};

// channel: 0 takes the one with the card, 1.. names one; swipe: which of the
// recording's swipes, from 1.
RecordedSwipeOpening OpenRecordedSwipe(const std::filesystem::path& path, int channel, int swipe = 1);

}  // namespace readers
