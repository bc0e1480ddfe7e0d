#pragma once
// Recordings of swipes on disk, through libsndfile: WAV or any other sound
// file it reads, 8- to 32-bit PCM or float, 8 kHz to 192 kHz, mono or
// stereo. Written back as mono 16-bit WAV.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "flux/pcm.h"

namespace platform {

inline constexpr int kLowestSampleRate = 8000;
inline constexpr int kHighestSampleRate = 192000;

struct WavReading {
  flux::Pcm pcm;
  std::string error;  // German; empty when the recording was read
};

WavReading ReadWav(const std::filesystem::path& path);

// A recording read a block at a time, so its length costs no memory.
class WavBlocks {
 public:
  // Null, with the German reason, when the file cannot be read.
  static std::unique_ptr<WavBlocks> Open(const std::filesystem::path& path, std::string& error);
  // The same from bytes in memory (standard input), which must outlive it;
  // name stands for them in messages.
  static std::unique_ptr<WavBlocks> OpenBytes(std::span<const char> bytes, const std::string& name,
                                              std::string& error);
  ~WavBlocks();
  WavBlocks(const WavBlocks&) = delete;
  WavBlocks& operator=(const WavBlocks&) = delete;

  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  // How many frames the recording says it holds.
  long long Frames() const { return frames_; }
  // The next frames, interleaved; empty at the end.
  std::span<const float> Next();

 private:
  static constexpr long kFramesPerBlock = 8192;
  WavBlocks(void* file, int sampleRate, int channels, long long frames)
      : file_(file), sampleRate_(sampleRate), channels_(channels), frames_(frames) {}
  void* file_;  // SNDFILE, kept out of this header
  int sampleRate_;
  int channels_;
  long long frames_;
  std::vector<float> block_;
  std::shared_ptr<void> source_;  // what a virtual file reads from, kept while it is open
};

// An empty string, or what went wrong (German).
std::string WriteWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate);

}  // namespace platform
