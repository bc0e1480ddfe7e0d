#pragma once
// Recordings of swipes on disk, through libsndfile: WAV or any other sound
// file it reads, 8- to 32-bit PCM or float, 8 kHz to 192 kHz, mono or
// stereo. Written back as mono 16-bit WAV.

#include <filesystem>
#include <span>
#include <string>

#include "flux/pcm.h"

namespace platform {

inline constexpr int kLowestSampleRate = 8000;
inline constexpr int kHighestSampleRate = 192000;

struct WavReading {
  flux::Pcm pcm;
  std::string error;  // German; empty when the recording was read
};

WavReading ReadWav(const std::filesystem::path& path);

// The same from bytes in memory (standard input); name stands for them in messages.
WavReading ReadWavBytes(std::span<const char> bytes, const std::string& name);

// An empty string, or what went wrong (German).
std::string WriteWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate);

}  // namespace platform
