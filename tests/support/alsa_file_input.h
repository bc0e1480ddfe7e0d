#pragma once
// An ALSA configuration of its own for a test: a capture device "swipe" that
// plays a raw 16-bit recording instead of a sound card, and nothing else.
// ALSA_CONFIG_PATH points at it for the object's life.

#include <string>
#include <vector>

#include "support/analyzer_rig.h"

namespace testing_support {

class AlsaFileInput {
 public:
  explicit AlsaFileInput(const std::vector<float>& samples);
  ~AlsaFileInput();
  AlsaFileInput(const AlsaFileInput&) = delete;
  AlsaFileInput& operator=(const AlsaFileInput&) = delete;

  const std::string& configPath() const { return config_; }

 private:
  TempWorkDir dir_;
  std::string config_;
  std::string previous_;
  bool hadPrevious_ = false;
};

}  // namespace testing_support
