#include "platform/alsa_capture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "flux/swipe_decoder.h"
#include "flux/swipe_gate.h"
#include "flux/swipe_synthesiser.h"
#include "support/track_match.h"
#include "support/synthetic_swipe.h"
#include "support/alsa_file_input.h"

namespace {

using testing_support::AlsaFileInput;

constexpr int kRate = 48000;

TEST(AlsaCapture, ListensForASwipeAndDecodesIt) {
  const char* text = ";4111111111111111=2912101123400001?";
  flux::SwipeSynthesis how;
  how.sampleRate = kRate;
  how.metresPerSecond = 0.8;
  how.snrDb = 25;
  how.quietSeconds = 0.3;
  AlsaFileInput input(testing_support::SwipeSamples({.text = text, .length = 253}, how));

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
  EXPECT_TRUE(testing_support::CarriesTrack(result.swipes.front().Values(), testing_support::IsoTrackCells(text, 5)));
}

// What the process writes on standard error while it lives.
class StandardErrorCapture {
 public:
  // Redirects descriptor 2 itself, which also catches what a C library prints past std::cerr.
  // saved_ keeps the old target for the destructor to restore.
  StandardErrorCapture() : file_(std::tmpfile()), saved_(::dup(2)) { ::dup2(::fileno(file_), 2); }
  ~StandardErrorCapture() {
    ::dup2(saved_, 2);
    ::close(saved_);
    std::fclose(file_);
  }
  std::string Text() const {
    // Buffered text has to reach the file before it is read from the beginning.
    std::fflush(stderr);
    std::string text;
    std::rewind(file_);
    // An int, so that the byte 0xFF and EOF stay distinct.
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
  int saved_;
};

TEST(AlsaCapture, SaysInGermanWhichDeviceCannotBeOpenedAndTheLibraryStaysQuiet) {
  AlsaFileInput input({});
  std::string error;
  StandardErrorCapture standardError;
  EXPECT_EQ(platform::AlsaCapture::Open("nosuchcard", error), nullptr);
  EXPECT_EQ(error, "Audiogerät nosuchcard kann nicht geöffnet werden: Datei oder Ordner nicht gefunden");
  // ALSA by default prints its own errors on standard error, which would spoil a text screen.
  EXPECT_EQ(standardError.Text(), "");
}

}  // namespace
