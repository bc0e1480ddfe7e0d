#include "platform/alsa_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "flux/swipe_decoder.h"
#include "flux/swipe_gate.h"
#include "flux/swipe_synthesiser.h"
#include "flux/track_match.h"
#include "platform/simulated_card_slot.h"
#include "support/analyzer_rig.h"

namespace {

using testing_support::TempWorkDir;

constexpr int kRate = 48000;

// An ALSA configuration of its own: a capture device "swipe" that plays a raw
// 16-bit recording instead of a sound card, and nothing else.
class RecordedInput {
 public:
  explicit RecordedInput(const std::vector<float>& samples) {
    const std::string raw = (dir_.path() / "swipe.raw").string();
    std::ofstream out(raw, std::ios::binary);
    for (float v : samples) {
      const int16_t s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
      out.write(reinterpret_cast<const char*>(&s), sizeof s);
    }
    const std::string conf = (dir_.path() / "asound.conf").string();
    std::ofstream(conf) << "pcm.swipe {\n  type file\n  slave { pcm { type null } }\n  file \"/dev/null\"\n"
                        << "  infile \"" << raw << "\"\n  format \"raw\"\n}\n";
    const char* previous = std::getenv("ALSA_CONFIG_PATH");
    if (previous) previous_ = previous;
    hadPrevious_ = previous != nullptr;
    ::setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
  }
  ~RecordedInput() {
    if (hadPrevious_) {
      ::setenv("ALSA_CONFIG_PATH", previous_.c_str(), 1);
    } else {
      ::unsetenv("ALSA_CONFIG_PATH");
    }
  }

 private:
  TempWorkDir dir_;
  std::string previous_;
  bool hadPrevious_ = false;
};

TEST(AlsaCapture, ListensForASwipeAndDecodesIt) {
  const std::vector<uint8_t> track = platform::IsoTrackCells(";4111111111111111=2912101123400001?", 5);
  std::vector<uint8_t> cells(20, 0);
  cells.insert(cells.end(), track.begin(), track.end());
  cells.resize(253, 0);
  flux::SwipeSynthesis how;
  how.sampleRate = kRate;
  how.metresPerSecond = 0.8;
  how.snrDb = 25;
  how.quietSeconds = 0.3;
  RecordedInput input(flux::SynthesiseSwipe(cells, how));

  std::string error;
  std::unique_ptr<platform::AlsaCapture> capture = platform::AlsaCapture::Open("swipe", error, kRate, 1);
  ASSERT_NE(capture, nullptr) << error;
  EXPECT_EQ(capture->sampleRate(), kRate);
  EXPECT_EQ(capture->channels(), 1);

  flux::SwipeGate gate(kRate);
  flux::Pcm heard;
  heard.sampleRate = kRate;
  bool started = false;
  for (int block = 0; block < 200; ++block) {
    const std::vector<float> samples = capture->Read(kRate / 100, error);
    ASSERT_EQ(error, "");
    ASSERT_FALSE(samples.empty());
    const flux::GateReport report = gate.Feed(samples);
    started = started || report.started;
    heard.samples.insert(heard.samples.end(), samples.begin(), samples.end());
    if (report.ended) break;
  }
  EXPECT_TRUE(started);
  const flux::SwipeResult result = flux::DecodeSwipe(heard);
  ASSERT_EQ(result.status, flux::SwipeStatus::kDecoded) << result.message;
  EXPECT_TRUE(testing_support::CarriesTrack(result.cells, track));
}

TEST(AlsaCapture, SaysWhichDeviceCannotBeOpened) {
  RecordedInput input({});
  std::string error;
  EXPECT_EQ(platform::AlsaCapture::Open("nosuchcard", error), nullptr);
  EXPECT_EQ(error.rfind("Audiogerät nosuchcard kann nicht geöffnet werden: ", 0), 0u) << error;
}

}  // namespace
