#pragma once
// Recordings of swipes on disk, through libsndfile: WAV or any other sound
// file it reads (RF64, W64, AIFF, FLAC ...), 8- to 32-bit PCM or float, 8 kHz
// to 192 kHz, mono or stereo. Written as mono 16-bit WAV.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "flux/pcm.h"

namespace platform {

inline constexpr int kLowestSampleRate = 8000;
inline constexpr int kHighestSampleRate = 192000;

struct WavReading {
  flux::Pcm pcm;
  size_t nonFiniteSamples = 0;  // NaN or infinite samples, read as 0 so one bad sample loses nothing
  std::string error;            // German; empty when the recording was read
};

WavReading ReadWav(const std::filesystem::path& path);

// True when the open file's content is a sound file libsndfile reads, in
// whatever container; the name plays no part. The read position is kept.
bool IsSoundRecording(int fd);

// True when the bytes start as a sound file of a common container does (WAV,
// RF64, W64, AIFF, FLAC, Ogg, AU, CAF), whether or not the rest can be read.
bool HasSoundFileSignature(std::span<const uint8_t> start);

// A mono 16-bit WAV file of the samples, in memory, for an atomic write.
std::vector<uint8_t> WavBytes(std::span<const float> samples, int sampleRate);

// WavBytes written to path: an empty string, or what went wrong (German).
std::string WriteWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate);

}  // namespace platform
