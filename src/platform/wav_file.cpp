#include "platform/wav_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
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

// The recording's format checked; null with the German reason when it
// cannot be read.
SoundFile Checked(SoundFile file, const SF_INFO& info, const std::string& name, std::string& error) {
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

SoundFile OpenRecording(const std::string& name, SF_INFO& info, std::string& error) {
  SoundFile file(sf_open(name.c_str(), SFM_READ, &info));
  return Checked(std::move(file), info, name, error);
}

// Bytes in memory as libsndfile's read-only virtual file.
struct MemoryFile {
  std::span<const char> bytes;
  sf_count_t position = 0;
};

SF_VIRTUAL_IO MemoryIo() {
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void* m) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(m)->bytes.size()); };
  io.seek = [](sf_count_t offset, int whence, void* m) {
    auto* f = static_cast<MemoryFile*>(m);
    const sf_count_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? sf_count_t(f->bytes.size()) : 0;
    f->position = std::clamp<sf_count_t>(base + offset, 0, sf_count_t(f->bytes.size()));
    return f->position;
  };
  io.read = [](void* to, sf_count_t count, void* m) {
    auto* f = static_cast<MemoryFile*>(m);
    const sf_count_t n = std::min(count, sf_count_t(f->bytes.size()) - f->position);
    std::memcpy(to, f->bytes.data() + f->position, static_cast<size_t>(n));
    f->position += n;
    return n;
  };
  io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
  io.tell = [](void* m) { return static_cast<MemoryFile*>(m)->position; };
  return io;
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

std::unique_ptr<WavBlocks> WavBlocks::OpenBytes(std::span<const char> bytes, const std::string& name,
                                                std::string& error) {
  SF_INFO info{};
  auto memory = std::make_shared<MemoryFile>(MemoryFile{bytes});
  SF_VIRTUAL_IO io = MemoryIo();  // libsndfile keeps a copy
  SoundFile file = Checked(SoundFile(sf_open_virtual(&io, SFM_READ, &info, memory.get())), info, name, error);
  if (!file) return nullptr;
  std::unique_ptr<WavBlocks> blocks(new WavBlocks(file.release(), info.samplerate, info.channels, info.frames));
  blocks->source_ = std::move(memory);
  return blocks;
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
