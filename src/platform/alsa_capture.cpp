/*
 * Records sound through ALSA and hands it on as interleaved floats. Open negotiates format,
 * channels and rate with the device and builds the object from what was agreed, which may differ
 * from what was preferred. Read relies on those stored values to size its raw buffer and to pick
 * the conversion. The object owns the PCM handle from then on and closes it when destroyed.
 */
#include "platform/alsa_capture.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "tui/kit/system_error_text.h"

namespace platform {

namespace {

// What sound cards deliver most widely first; converted to float here.
constexpr snd_pcm_format_t kFormats[] = {SND_PCM_FORMAT_S16, SND_PCM_FORMAT_S32, SND_PCM_FORMAT_FLOAT};
// How much the device buffers, so a busy reader loses nothing.
constexpr unsigned kBufferMicroseconds = 500000;

// ALSA's codes are negative errno values, but for a few of its own.
std::string AlsaReason(int code) {
  // Codes from SND_ERROR_BEGIN upwards are the library's own and have no errno text, so
  // snd_strerror words them.
  return -code < SND_ERROR_BEGIN ? kit::GermanSystemError(-code) : snd_strerror(code);
}

std::string OpenFailure(const std::string& device, int code) {
  return "Audiogerät " + device + " kann nicht geöffnet werden: " + AlsaReason(code);
}

// The library prints its own English lines on standard error before it
// returns a failure; the program says what went wrong itself, in German.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaLibrary() {
  // A static local is initialised once, so the handler is installed on the first call and later
  // calls cost nothing.
  [[maybe_unused]] static const int quiet = snd_lib_error_set_handler(IgnoreAlsaMessage);
}

}  // namespace

std::unique_ptr<AlsaCapture> AlsaCapture::Open(const std::string& device, std::string& error, int preferredRate,
                                               int preferredChannels) {
  QuietAlsaLibrary();
  snd_pcm_t* pcm = nullptr;
  // Mode 0 opens the device blocking, so reads wait for sound instead of returning at once.
  int code = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_CAPTURE, 0);
  if (code < 0) {
    error = OpenFailure(device, code);
    return nullptr;
  }
  snd_pcm_hw_params_t* params = nullptr;
  snd_pcm_hw_params_alloca(&params);
  snd_pcm_hw_params_any(pcm, params);
  snd_pcm_hw_params_set_access(pcm, params, SND_PCM_ACCESS_RW_INTERLEAVED);
  snd_pcm_format_t format = SND_PCM_FORMAT_UNKNOWN;
  // The first format the device accepts wins, so the order of kFormats is the order of preference.
  for (snd_pcm_format_t candidate : kFormats) {
    if (snd_pcm_hw_params_set_format(pcm, params, candidate) == 0) {
      format = candidate;
      break;
    }
  }
  unsigned rate = static_cast<unsigned>(preferredRate);
  unsigned channels = static_cast<unsigned>(preferredChannels);
  unsigned bufferTime = kBufferMicroseconds;
  if (format == SND_PCM_FORMAT_UNKNOWN) {
    code = -EINVAL;
  } else {
    // The "near" calls write back the value the device can do: a wish for 48000 may return as
    // 44100, and the constructor must get that one.
    snd_pcm_hw_params_set_channels_near(pcm, params, &channels);
    snd_pcm_hw_params_set_rate_near(pcm, params, &rate, nullptr);
    snd_pcm_hw_params_set_buffer_time_near(pcm, params, &bufferTime, nullptr);
    code = snd_pcm_hw_params(pcm, params);
  }
  if (code >= 0) code = snd_pcm_prepare(pcm);
  if (code >= 0 && channels > 2) code = -EINVAL;
  // Failures after the open meet here, because no object owns the handle yet and it has to be
  // closed by hand.
  if (code < 0) {
    snd_pcm_close(pcm);
    error = OpenFailure(device, code);
    return nullptr;
  }
  return std::unique_ptr<AlsaCapture>(
      new AlsaCapture(pcm, device, static_cast<int>(rate), static_cast<int>(channels), format));
}

AlsaCapture::AlsaCapture(snd_pcm_t* pcm, std::string device, int sampleRate, int channels, int format)
    : pcm_(pcm), device_(std::move(device)), sampleRate_(sampleRate), channels_(channels), format_(format) {}

AlsaCapture::~AlsaCapture() { snd_pcm_close(pcm_); }

std::vector<float> AlsaCapture::Read(size_t frames, std::string& error) {
  // Bytes per sample: 2 for S16, 4 for S32 and FLOAT. A frame holds one sample for each channel.
  const size_t width = static_cast<size_t>(snd_pcm_format_physical_width(static_cast<snd_pcm_format_t>(format_)) / 8);
  std::vector<uint8_t> raw(frames * static_cast<size_t>(channels_) * width);
  size_t got = 0;
  while (got < frames) {
    const snd_pcm_sframes_t n =
        snd_pcm_readi(pcm_, raw.data() + got * static_cast<size_t>(channels_) * width, frames - got);
    if (n == 0) break;
    if (n < 0) {
      // An overrun loses a moment of input; anything else is the device gone.
      if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) == 0) continue;
      error = "Audiogerät " + device_ + " liefert keine Daten: " + AlsaReason(static_cast<int>(n));
      return {};
    }
    got += static_cast<size_t>(n);
  }
  // Sized by what arrived, so a read that ended early gives a shorter result without padding.
  std::vector<float> out(got * static_cast<size_t>(channels_));
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t* at = raw.data() + i * width;
    switch (format_) {
      case SND_PCM_FORMAT_S16: {
        int16_t v;
        std::memcpy(&v, at, sizeof v);
        // Full scale maps to -1 up to just under 1: -32768 gives -1.0 and 16384 gives 0.5.
        out[i] = static_cast<float>(v) / 32768.0f;
        break;
      }
      case SND_PCM_FORMAT_S32: {
        int32_t v;
        std::memcpy(&v, at, sizeof v);
        out[i] = static_cast<float>(static_cast<double>(v) / 2147483648.0);
        break;
      }
      default:
        std::memcpy(&out[i], at, sizeof(float));
    }
  }
  return out;
}

}  // namespace platform
