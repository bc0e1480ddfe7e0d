#pragma once
// An analyzer after start-up with a track laid into the current record, and
// keys fed through the main loop as the user types them.

#include <string_view>
#include <vector>

#include "tui/app/analyzer_main.h"
#include "tui/app/refresh.h"
#include "decode/char_decoding.h"
#include "decode/char_encoding.h"
#include "support/analyzer_rig.h"

namespace testing_support {

struct EditRig {
  AnalyzerRig rig;
  model::Session& a = rig.session;
  HeadlessTerminal& terminal = rig.terminal;

  EditRig() { app::StartUp(a, rig.io); }

  model::CardRecord& record() { return a.current(); }
  // The redraw after a command.
  void Redraw() { app::RefreshAll(a, rig.screen); }
  // What the redraw shows of the current record.
  decode::RecordDecoding Decoding() const { return app::DecodingOf(a); }
  kit::TextScreen& screen() { return rig.screen; }

  // The raw code of a data value with its odd-parity bit on top.
  static int WithParity(int data, int bitsPerChar) {
    return data | (decode::EvenParity(static_cast<int16_t>(data)) << (bitsPerChar - 1));
  }

  // Raw codes from cell start on, the decode window over exactly them, and a
  // redraw so that the decoded track is what the user sees.
  void LayTrack(int bitsPerChar, int start, const std::vector<int>& rawCodes) {
    model::CardRecord& r = record();
    r.bitsPerChar = static_cast<int16_t>(bitsPerChar);
    r.decodeStart = static_cast<int16_t>(start);
    for (size_t k = 0; k < rawCodes.size(); ++k)
      decode::CharToBits(r, a.view, start + bitsPerChar * static_cast<int>(k), static_cast<int16_t>(rawCodes[k]));
    r.decodeEnd = static_cast<int16_t>(start + bitsPerChar * (static_cast<int>(rawCodes.size()) - 1));
    app::RefreshAll(a, rig.screen);
  }

  // Main-loop passes until the scripted keys are used up; returns the key the
  // last pass ended with.
  uint8_t Keys(std::string_view typed) {
    terminal.Type(typed);
    return RunScript();
  }
  uint8_t RunScript() {
    uint8_t ended = 0;
    while (!terminal.ScriptEmpty()) ended = app::MainLoopPass(a, rig.io);
    return ended;
  }

  // The data codes of the current record's window as decoded now.
  std::vector<int> DecodedChars() const {
    std::vector<int> chars;
    const model::DecodedTrack track = Decoding().track;
    for (int k = 0; k < track.charCount; ++k) chars.push_back(track.chars[k]);
    return chars;
  }
  int ParityErrors() const {
    int errors = 0;
    const model::DecodedTrack track = Decoding().track;
    for (int k = 0; k < track.charCount; ++k) errors += track.parityError[k];
    return errors;
  }
};

}  // namespace testing_support
