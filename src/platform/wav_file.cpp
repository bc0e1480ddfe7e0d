#include "platform/wav_file.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>

#include "flux/swipe_decoder.h"

namespace platform {

namespace {

struct CloseSndfile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, CloseSndfile>;

bool SupportedEncoding(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
      return true;
    default:
      return false;
  }
}

// The file opened and its format checked; null with the German reason when
// it cannot be read.
SoundFile OpenRecording(const std::string& name, SF_INFO& info, std::string& error) {
  SoundFile file(sf_open(name.c_str(), SFM_READ, &info));
  if (!file) {
    error = "Keine lesbare WAV-Datei: " + name;
  } else if (!SupportedEncoding(info.format)) {
    error = "Format nicht unterstützt (nur 8-, 16-, 24-, 32-Bit-PCM oder Gleitkomma): " + name;
  } else if (info.samplerate < kLowestSampleRate || info.samplerate > kHighestSampleRate) {
    error = "Abtastrate " + std::to_string(info.samplerate) + " Hz nicht unterstützt (8000 bis 192000 Hz): " + name;
  } else if (info.channels < 1 || info.channels > 2) {
    error = std::to_string(info.channels) + " Kanäle nicht unterstützt (mono oder stereo): " + name;
  } else if (info.frames <= 0) {
    error = flux::kNoCardMessage;
  } else {
    return file;
  }
  return nullptr;
}

}  // namespace

WavReading ReadWav(const std::filesystem::path& path) {
  WavReading reading;
  const std::string name = path.string();
  SF_INFO info{};
  SoundFile file = OpenRecording(name, info, reading.error);
  if (!file) return reading;
  reading.pcm.sampleRate = info.samplerate;
  reading.pcm.channels = info.channels;
  reading.pcm.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_float(file.get(), reading.pcm.samples.data(), info.frames);
  reading.pcm.samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
  if (got <= 0) reading.error = "Keine lesbare WAV-Datei: " + name;
  return reading;
}

std::unique_ptr<WavBlocks> WavBlocks::Open(const std::filesystem::path& path, std::string& error) {
  SF_INFO info{};
  SoundFile file = OpenRecording(path.string(), info, error);
  if (!file) return nullptr;
  return std::unique_ptr<WavBlocks>(new WavBlocks(file.release(), info.samplerate, info.channels, info.frames));
}

WavBlocks::~WavBlocks() { sf_close(static_cast<SNDFILE*>(file_)); }

std::span<const float> WavBlocks::Next() {
  block_.resize(kFramesPerBlock * static_cast<size_t>(channels_));
  const sf_count_t got = sf_readf_float(static_cast<SNDFILE*>(file_), block_.data(), kFramesPerBlock);
  return {block_.data(), static_cast<size_t>(std::max<sf_count_t>(0, got)) * static_cast<size_t>(channels_)};
}

std::string WriteWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate) {
  const std::string name = path.string();
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SoundFile file(sf_open(name.c_str(), SFM_WRITE, &info));
  if (!file) return "WAV-Datei kann nicht geschrieben werden: " + name;
  // Full scale is full scale; no wrap-around for samples beyond it.
  sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const auto count = static_cast<sf_count_t>(samples.size());
  if (sf_writef_float(file.get(), samples.data(), count) != count) {
    return "WAV-Datei kann nicht geschrieben werden: " + name;
  }
  return {};
}

}  // namespace platform
