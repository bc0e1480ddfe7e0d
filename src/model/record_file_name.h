#pragma once

#include <string>

namespace model {

// The record file name that load and save share: the text shown (CP437) and
// the file it stands for, as named on disk.
struct RecordFileName {
  std::string text = "CARD.DAT";
  std::string path = "CARD.DAT";
};

}  // namespace model
