#pragma once
// Recordings of swipes on disk, through libsndfile: WAV or any other sound
// file it reads (RF64, W64, AIFF, FLAC ...), 8- to 32-bit PCM or float, 8 kHz
// to 192 kHz, mono or stereo. Written as mono 16-bit WAV.

#include <cstddef>
#include <cstdint>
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
  // The same from an open file, which it takes over and closes (a spooled
  // standard input); name stands for it in messages.
  static std::unique_ptr<WavBlocks> OpenFd(int fd, const std::string& name, std::string& error);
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
};

// True when the open file's content is a sound file libsndfile reads, in
// whatever container; the name plays no part. The read position is kept.
bool IsSoundRecording(int fd);
// The same for a recording's first bytes (standard input, not yet all read):
// recognised as by its path, an ID3 tag in front or a big-endian RIFX header
// included.
bool IsSoundRecording(std::span<const uint8_t> start);

// True when the bytes start as a sound file of a common container does (WAV,
// RF64, W64, AIFF, FLAC, Ogg, AU, CAF), whether or not the rest can be read.
bool HasSoundFileSignature(std::span<const uint8_t> start);

// A mono 16-bit WAV file of the samples, in memory, for an atomic write.
std::vector<uint8_t> WavBytes(std::span<const float> samples, int sampleRate);

// WavBytes written to path: an empty string, or what went wrong (German).
std::string WriteWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate);

}  // namespace platform
