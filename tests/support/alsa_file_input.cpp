/*
 * Turns float samples into a raw 16-bit file and writes an ALSA configuration whose capture side
 * reads it. The constructor then redirects ALSA_CONFIG_PATH, and the destructor puts the earlier
 * state back.
 */
#include "support/alsa_file_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace testing_support {

AlsaFileInput::AlsaFileInput(const std::vector<float>& samples) {
  const std::string raw = (dir_.path() / "swipe.raw").string();
  std::ofstream out(raw, std::ios::binary);
  for (float v : samples) {
    // Clamping first keeps samples beyond full scale inside 16 bits: 1.5 becomes 32767, 0.5
    // becomes 16384.
    const int16_t s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
    out.write(reinterpret_cast<const char*>(&s), sizeof s);
  }
  config_ = (dir_.path() / "asound.conf").string();
  std::ofstream(config_) << "pcm.swipe {\n  type file\n  slave { pcm { type null } }\n  file \"/dev/null\"\n"
                         << "  infile \"" << raw << "\"\n  format \"raw\"\n}\n";
  // Copied before setenv, which may invalidate the pointer from getenv.
  const char* previous = std::getenv("ALSA_CONFIG_PATH");
  if (previous) previous_ = previous;
  hadPrevious_ = previous != nullptr;
  ::setenv("ALSA_CONFIG_PATH", config_.c_str(), 1);
}

AlsaFileInput::~AlsaFileInput() {
  if (hadPrevious_) {
    ::setenv("ALSA_CONFIG_PATH", previous_.c_str(), 1);
  } else {
    ::unsetenv("ALSA_CONFIG_PATH");
  }
}

}  // namespace testing_support
