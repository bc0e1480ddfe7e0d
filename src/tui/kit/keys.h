#pragma once
// Key codes as the program sees them: one byte per code. A function or cursor
// key arrives as 0 followed by its scan code as a second code.

#include <cstdint>

namespace kit::key {

inline constexpr uint8_t kExtended = 0;
inline constexpr uint8_t kCtrlC = 3;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kCtrlP = 16;
inline constexpr uint8_t kCtrlR = 18;
inline constexpr uint8_t kCtrlT = 20;
inline constexpr uint8_t kCtrlY = 25;

// Scan codes (the second code of an extended key).
inline constexpr uint8_t kF1 = 59;
inline constexpr uint8_t kF2 = 60;
inline constexpr uint8_t kF3 = 61;
inline constexpr uint8_t kF4 = 62;
inline constexpr uint8_t kF5 = 63;
inline constexpr uint8_t kF6 = 64;
inline constexpr uint8_t kF7 = 65;
inline constexpr uint8_t kF8 = 66;
inline constexpr uint8_t kF9 = 67;
inline constexpr uint8_t kF10 = 68;
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPgUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPgDn = 81;
inline constexpr uint8_t kIns = 82;
inline constexpr uint8_t kDel = 83;
inline constexpr uint8_t kCtrlLeft = 115;
inline constexpr uint8_t kCtrlRight = 116;
inline constexpr uint8_t kCtrlEnd = 117;
inline constexpr uint8_t kCtrlHome = 119;

// How a terminal backend hands over an extended key: kExtendedFlag | scan code.
inline constexpr int kExtendedFlag = 0x100;
constexpr int Extended(uint8_t scan) { return kExtendedFlag | scan; }

}  // namespace kit::key
