#include "platform/wav_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flux/swipe_decoder.h"
#include "flux/swipe_synthesiser.h"
#include "support/track_match.h"
#include "support/iso_cells.h"
#include "support/synthetic_swipe.h"
#include "support/analyzer_rig.h"

namespace {

using testing_support::TempWorkDir;

// A sound file written by libsndfile itself, as other programs would.
void WriteSoundFile(const std::string& path, int format, int rate, int channels, const std::vector<float>& samples) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  // The library counts frames, one sample for every channel, so 3000 stereo samples are 1500
  // frames.
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
  sf_close(file);
}

// A sine wave held to 0.9 of full scale, so that no integer format clips its peaks.
std::vector<float> Ramp(size_t count) {
  std::vector<float> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = 0.9f * std::sin(static_cast<float>(i) * 0.01f);
  return samples;
}

struct FormatCase {
  const char* name;
  int format;
  int rate;
  int channels;
  // The largest difference allowed for a sample, where full scale is 1.
  float resolution;
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class WavFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, ReadAsTheyWereWritten) {
  const FormatCase& c = GetParam();
  TempWorkDir dir;
  const std::vector<float> written = Ramp(3000);
  WriteSoundFile("take.wav", c.format, c.rate, c.channels, written);
  const platform::WavReading reading = platform::ReadWav("take.wav");
  ASSERT_EQ(reading.error, "");
  EXPECT_EQ(reading.pcm.sampleRate, c.rate);
  EXPECT_EQ(reading.pcm.channels, c.channels);
  // The count covers the samples of all channels together, interleaved as they were written; it
  // must match before the loop indexes both lists.
  ASSERT_EQ(reading.pcm.samples.size(), written.size());
  for (size_t i = 0; i < written.size(); ++i) ASSERT_NEAR(reading.pcm.samples[i], written[i], c.resolution) << i;
}

// The integer formats up to 24 bits may be off by two steps, such as 2/32768 for 16 bits. For 32
// bits the limit is set by the precision of float instead, and float files must come back exactly.
const FormatCase kFormats[] = {
    {"Unsigned8Bit8kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, 2.0f / 128},
    {"Pcm16Bit44kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 2.0f / 32768},
    {"Pcm24BitStereo48kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2, 2.0f / 8388608},
    {"Pcm32Bit96kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 96000, 1, 1e-6f},
    {"FloatStereo192kHz", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 192000, 2, 0},
    {"FlacAnyReadableFormat", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1, 2.0f / 32768},
};

INSTANTIATE_TEST_SUITE_P(Formats, WavFormats, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<FormatCase>& param) { return std::string(param.param.name); });

TEST(WavFile, AWrittenSwipeReadsBackAndDecodes) {
  TempWorkDir dir;
  const char* text = ";123456789=0?";
  flux::SwipeSynthesis how;
  how.sampleRate = 22050;
  const std::vector<float> samples = testing_support::SwipeSamples({.text = text}, how);
  ASSERT_EQ(platform::WriteWav("swipe.wav", samples, 22050), "");

  SF_INFO info{};
  SNDFILE* file = sf_open("swipe.wav", SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  sf_close(file);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(info.channels, 1);

  const platform::WavReading reading = platform::ReadWav("swipe.wav");
  ASSERT_EQ(reading.error, "");
  EXPECT_EQ(reading.pcm.samples.size(), samples.size());
  const flux::SwipeResult decoded = flux::DecodeSwipe(reading.pcm);
  ASSERT_EQ(decoded.status, flux::SwipeStatus::kDecoded) << decoded.message;
  EXPECT_TRUE(testing_support::CarriesTrack(decoded.swipes.front().Values(), testing_support::IsoTrackCells(text, 5)));
}

TEST(WavFile, RefusesWhatItCannotUse) {
  TempWorkDir dir;
  std::ofstream("notes.wav") << "this is not a recording\n";
  // A valid header with no frames: the file is readable, so it is reported as holding no card and
  // not as unreadable.
  WriteSoundFile("empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, {});
  WriteSoundFile("ulaw.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1, Ramp(100));
  WriteSoundFile("slow.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4000, 1, Ramp(100));
  // 400 samples over four channels make 100 frames, so only the channel count is wrong with this
  // file.
  WriteSoundFile("four.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 4, Ramp(400));
  const struct {
    const char* file;
    std::string error;
  } kCases[] = {
      {"missing.wav", "Keine lesbare WAV-Datei: missing.wav"},
      {"notes.wav", "Keine lesbare WAV-Datei: notes.wav"},
      {"empty.wav", "Keine Karte in der Aufnahme: empty.wav"},
      {"ulaw.wav", "Format nicht unterstützt (nur 8-, 16-, 24-, 32-Bit-PCM oder Gleitkomma): ulaw.wav"},
      {"slow.wav", "Abtastrate 4000 Hz nicht unterstützt (8000 bis 192000 Hz): slow.wav"},
      {"four.wav", "4 Kanäle nicht unterstützt (mono oder stereo): four.wav"},
  };
  for (const auto& c : kCases) {
    const platform::WavReading reading = platform::ReadWav(c.file);
    EXPECT_EQ(reading.error, c.error);
    // A refused file must hand over no samples, even where the library could have read them.
    EXPECT_TRUE(reading.pcm.samples.empty()) << c.file;
  }
}

TEST(WavFile, SaysWhenItCannotWrite) {
  TempWorkDir dir;
  // The missing directories are not created; the failure comes back as text that names the path.
  EXPECT_EQ(platform::WriteWav("no/such/dir/x.wav", Ramp(10), 44100),
            "WAV-Datei kann nicht geschrieben werden: no/such/dir/x.wav");
}

}  // namespace
