#pragma once
// The hardware settings kept in VORNIK.INI: write timing, the port pair and a comment.

#include <array>
#include <cstdint>
#include <string>

namespace storage {

inline constexpr int kSettingsSize = 91;
inline constexpr const char* kSettingsFileName = "VORNIK.INI";

struct PortPair {
  uint16_t dataPort;
  uint16_t statusPort;
};

inline constexpr std::array<PortPair, 3> portTable = {{{0x378, 0x379}, {0x278, 0x279}, {0x3BC, 0x3BD}}};

struct Settings {
  int16_t timingFactor = 20;
  int16_t timingCorrection = -10;
  int16_t loopOffset = -5;
  uint16_t dataPort = portTable[0].dataPort;
  uint16_t statusPort = portTable[0].statusPort;
  std::string settingsComment = "Default";  // CP437, at most 80 characters
};

// The 91-byte stored form; bytes after the comment's text are zero.
std::array<uint8_t, kSettingsSize> EncodeSettings(const Settings& settings);
Settings DecodeSettings(const std::array<uint8_t, kSettingsSize>& bytes);

}  // namespace storage
