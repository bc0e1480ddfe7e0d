#pragma once
// Live capture from an ALSA device ("default", "hw:1,0", ...): blocks of
// float samples at a chosen rate, interleaved when there are two channels.

#include <memory>
#include <string>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

namespace platform {

class AlsaCapture {
 public:
  // The device ready to read, or nullptr and the German reason in `error`.
  static std::unique_ptr<AlsaCapture> Open(const std::string& device, std::string& error,
                                           int preferredRate = 48000, int preferredChannels = 1);
  ~AlsaCapture();
  AlsaCapture(const AlsaCapture&) = delete;
  AlsaCapture& operator=(const AlsaCapture&) = delete;

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  // Up to `frames` frames, waiting for them; fewer at the input's end, none
  // with the German reason in `error` when the device fails.
  std::vector<float> Read(size_t frames, std::string& error);

 private:
  AlsaCapture(snd_pcm_t* pcm, std::string device, int sampleRate, int channels, int format);

  snd_pcm_t* pcm_;
  std::string device_;
  int sampleRate_;
  int channels_;
  int format_;  // the snd_pcm_format_t the device delivers
};

}  // namespace platform
