#pragma once
// Terminal keys as DOS key codes: a byte, or kit::key::Extended(scan) for a
// function or cursor key.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// A byte that arrived as it is (control character or ASCII). Backspace (8 or
// 127) gives 8, CR and LF give Enter (13), Esc and the Ctrl letters stay as
// they are; NUL is dropped.
std::optional<int> DosKeyForByte(int byte);

// An ncurses key code (KEY_F(1), KEY_HOME, ...); nothing for keys the program
// does not know.
std::optional<int> DosKeyForCursesKey(int cursesKey);

// Escape sequences of Ctrl-Left/Right/Home/End as xterm, rxvt and others send
// them, for terminals whose terminfo entry does not name these keys.
struct KeySequence {
  const char* sequence;
  int dosKey;
};
std::span<const KeySequence> CtrlCursorSequences();

// The terminfo names of the same keys (extended capabilities), where an entry
// has them.
std::span<const KeySequence> CtrlCursorCapabilities();

// Home and End as the Linux console, rxvt, screen and tmux send them, for
// terminal entries that give these sequences no meaning (xterm's, used inside
// tmux), where they would otherwise arrive as stray digits.
std::span<const KeySequence> HomeEndSequences();

// Typed text beyond ASCII: the bytes of a UTF-8 sequence, one at a time, to
// the CP437 byte of its character.
class TypedTextDecoder {
 public:
  enum class Outcome {
    kPending,  // the sequence goes on
    kKey,      // key holds the CP437 byte
    kDropped,  // broken UTF-8 or a character code page 437 lacks
  };
  struct Result {
    Outcome outcome;
    uint8_t key = 0;
  };

  // For bytes 0x80..0xFF. A lead byte in the middle of a sequence drops the
  // unfinished one and starts anew.
  Result Feed(uint8_t byte);
  // An ASCII byte arrived: an unfinished sequence is dropped; true if there was one.
  bool Interrupt();

 private:
  std::string pending_;  // the sequence so far, decoded by the kit once whole
  size_t expected_ = 0;
};

}  // namespace platform
