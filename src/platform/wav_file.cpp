#include "platform/wav_file.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>
#include <type_traits>

#include "flux/swipe_decoder.h"

namespace platform {

namespace {

// unique_ptr skips its deleter on null, so sf_close runs only for a file that was really opened.
struct CloseSndfile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, CloseSndfile>;

bool SupportedEncoding(int format) {
  // The mask leaves the sample encoding and drops the container and byte order, so no container is
  // refused here.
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
  // The null test comes first because info describes a recording only after a successful open. The
  // parameter owns the file, so a refused recording is closed when the function returns null.
  if (!file) {
    error = "Keine lesbare WAV-Datei: " + name;
  } else if (!SupportedEncoding(info.format)) {
    error = "Format nicht unterstützt (nur 8-, 16-, 24-, 32-Bit-PCM oder Gleitkomma): " + name;
  } else if (info.samplerate < kLowestSampleRate || info.samplerate > kHighestSampleRate) {
    error = "Abtastrate " + std::to_string(info.samplerate) + " Hz nicht unterstützt (8000 bis 192000 Hz): " + name;
  } else if (info.channels < 1 || info.channels > 2) {
    error = std::to_string(info.channels) + " Kanäle nicht unterstützt (mono oder stereo): " + name;
  } else if (info.frames <= 0) {
    error = std::string(flux::kNoCardMessage) + ": " + name;
  } else {
    return file;
  }
  return nullptr;
}

SoundFile OpenRecording(const std::string& name, SF_INFO& info, std::string& error) {
  SoundFile file(sf_open(name.c_str(), SFM_READ, &info));
  return Checked(std::move(file), info, name, error);
}

// Bytes in memory as libsndfile's file: a growing buffer to write, or bytes
// already read (MemoryView), read only.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  sf_count_t at = 0;
};

struct MemoryView {
  std::span<const uint8_t> bytes;
  sf_count_t at = 0;
};

template <typename File>
SF_VIRTUAL_IO MemoryIo() {
  static constexpr auto memory = [](void* data) -> File& { return *static_cast<File*>(data); };
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void* data) { return static_cast<sf_count_t>(memory(data).bytes.size()); };
  io.seek = [](sf_count_t offset, int whence, void* data) {
    File& m = memory(data);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m.at : static_cast<sf_count_t>(m.bytes.size());
    m.at = std::max<sf_count_t>(0, base + offset);
    return m.at;
  };
  io.read = [](void* ptr, sf_count_t count, void* data) {
    File& m = memory(data);
    const sf_count_t size = static_cast<sf_count_t>(m.bytes.size());
    const sf_count_t n = std::clamp<sf_count_t>(size - m.at, 0, count);
    std::memcpy(ptr, m.bytes.data() + m.at, static_cast<size_t>(n));
    m.at += n;
    return n;
  };
  if constexpr (std::is_same_v<File, MemoryFile>) {
    io.write = [](const void* ptr, sf_count_t count, void* data) {
      MemoryFile& m = memory(data);
      const auto end = static_cast<size_t>(m.at + count);
      if (end > m.bytes.size()) m.bytes.resize(end);
      std::memcpy(m.bytes.data() + m.at, ptr, static_cast<size_t>(count));
      m.at += count;
      return count;
    };
  } else {
    io.write = [](const void*, sf_count_t, void*) { return sf_count_t{0}; };
  }
  io.tell = [](void* data) { return memory(data).at; };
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
  // Samples are interleaved, so 1000 stereo frames need 2000 floats.
  reading.pcm.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_float(file.get(), reading.pcm.samples.data(), info.frames);
  // Fewer frames may arrive than the header promises. The unread tail is cut off, or its zeros
  // would pass for silence in the recording.
  reading.pcm.samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
  if (got <= 0) reading.error = "Keine lesbare WAV-Datei: " + name;
  return reading;
}

std::unique_ptr<WavBlocks> WavBlocks::Open(const std::filesystem::path& path, std::string& error) {
  SF_INFO info{};
  SoundFile file = OpenRecording(path.string(), info, error);
  if (!file) return nullptr;
  // release hands the open file to the object, whose destructor closes it. The constructor is
  // private, so make_unique cannot call it.
  return std::unique_ptr<WavBlocks>(new WavBlocks(file.release(), info.samplerate, info.channels, info.frames));
}

std::unique_ptr<WavBlocks> WavBlocks::OpenFd(int fd, const std::string& name, std::string& error) {
  SF_INFO info{};
  // SF_TRUE ties the descriptor to the file: it is closed with it, also when Checked refuses the
  // recording.
  SoundFile file = Checked(SoundFile(sf_open_fd(fd, SFM_READ, &info, SF_TRUE)), info, name, error);
  if (!file) return nullptr;
  return std::unique_ptr<WavBlocks>(new WavBlocks(file.release(), info.samplerate, info.channels, info.frames));
}

WavBlocks::~WavBlocks() { sf_close(static_cast<SNDFILE*>(file_)); }

std::span<const float> WavBlocks::Next() {
  block_.resize(kFramesPerBlock * static_cast<size_t>(channels_));
  const sf_count_t got = sf_readf_float(static_cast<SNDFILE*>(file_), block_.data(), kFramesPerBlock);
  // The span covers just the frames that arrived and points into block_, so the next call
  // overwrites what it shows.
  const std::span<float> block(block_.data(),
                               static_cast<size_t>(std::max<sf_count_t>(0, got)) * static_cast<size_t>(channels_));
  // A float sample far beyond full scale (1e30 in a broken file) would drown
  // the level of the whole swipe: it is clipped, as a sound card clips.
  // Non-finite ones stay, to be counted by the decoder.
  for (float& sample : block) {
    if (std::isfinite(sample)) sample = std::clamp(sample, -1.0f, 1.0f);
  }
  return block;
}

bool IsSoundRecording(int fd) {
  // The library closes a descriptor it failed on, whatever it was told: it gets a copy.
  const int copy = ::dup(fd);
  if (copy < 0) return false;
  // A duplicated descriptor shares its read position with the original. What the library reads
  // through the copy also moves fd, so the position is noted here and put back afterwards.
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  SF_INFO info{};
  const bool recognised = SoundFile(sf_open_fd(copy, SFM_READ, &info, SF_TRUE)) != nullptr;
  ::lseek(fd, at, SEEK_SET);
  return recognised;
}

bool IsSoundRecording(std::span<const uint8_t> start) {
  MemoryView view{start};
  SF_VIRTUAL_IO io = MemoryIo<MemoryView>();
  SF_INFO info{};
  return SoundFile(sf_open_virtual(&io, SFM_READ, &info, &view)) != nullptr;
}

bool HasSoundFileSignature(std::span<const uint8_t> start) {
  const auto at = [start](size_t offset, std::string_view marker) {
    // The length is tested first, so a short start simply does not match: "WAVE" at offset 8 needs
    // 12 bytes.
    return start.size() >= offset + marker.size() &&
           std::equal(marker.begin(), marker.end(), start.begin() + static_cast<long>(offset));
  };
  // RIFF and FORM are general containers, so the type at byte 8 has to match as well. The other
  // markers are enough alone.
  return ((at(0, "RIFF") || at(0, "RF64")) && at(8, "WAVE")) || at(0, "riff") ||
         (at(0, "FORM") && (at(8, "AIFF") || at(8, "AIFC"))) || at(0, "fLaC") || at(0, "OggS") || at(0, ".snd") ||
         at(0, "caff");
}

std::vector<uint8_t> WavBytes(std::span<const float> samples, int sampleRate) {
  MemoryFile memory;
  SF_VIRTUAL_IO io = MemoryIo<MemoryFile>();
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  {
    SoundFile file(sf_open_virtual(&io, SFM_WRITE, &info, &memory));
    if (!file) return {};
    // Full scale is full scale; no wrap-around for samples beyond it.
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto count = static_cast<sf_count_t>(samples.size());
    if (sf_writef_float(file.get(), samples.data(), count) != count) return {};
  }  // closing writes the final header
  return std::move(memory.bytes);
}

std::string WriteWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate) {
  const std::vector<uint8_t> bytes = WavBytes(samples, sampleRate);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test below, since buffered bytes may fail to reach the disk only now.
  out.close();
  if (bytes.empty() || !out) return "WAV-Datei kann nicht geschrieben werden: " + path.string();
  return {};
}

}  // namespace platform
