#pragma once
// Which reader answers the hardware commands, as chosen on the command line
// (--reader LESER) or in MAGSTRIPE_READER. Only the syntax is checked here;
// whether the file or device exists is found out when the reader is opened.

#include <optional>
#include <string>
#include <string_view>

#include "devices/msr_protocol.h"

namespace readers {

enum class ReaderKind { Auto, Sim, Wav, Alsa, Msr };

struct ReaderChoice {
  ReaderKind kind = ReaderKind::Auto;
  std::string path;  // wav: the recording, alsa: the device name, msr: the serial or hidraw device
  int channel = 0;   // wav: the channel that carries the swipe, 1-based; 0: the one with the signal
  int swipe = 1;     // wav: which swipe of the recording, 1-based
  int track = 2;     // msr: the track read and written, 1..3
  devices::MsrCoercivity coercivity = devices::MsrCoercivity::kHigh;  // msr: the field writes use
};

struct ReaderChoiceParse {
  ReaderChoice choice;
  std::optional<std::string> error;  // German
};

// The most swipes a wav: reader may be told to skip to.
inline constexpr int kMostSwipes = 9999;

// auto, sim, wav:PATH[,channel=N][,swipe=N], alsa:DEVICE, msr:PATH[,track=N][,coercivity=hi|lo].
ReaderChoiceParse ParseReaderChoice(std::string_view text);

// MAGSTRIPE_READER, or empty when it is not set.
std::string ReaderFromEnvironment();

// The forms of --reader for the help text, one per line.
const char* ReaderForms();

}  // namespace readers
