#pragma once
// A decoded track as every output shows it (text, JSON, plots): masked here,
// once, unless showPan. Hidden is what a card number could be read back from:
// - the middle digits of a card number (the first six and the last four stay),
//   in its layout's field, wherever the same digits stand again on the track,
//   and on a track of no known layout in every run of 12 or more digits, blanks
//   between them allowed ("4539 5787 6362 1486");
// - on a track that fails its checks, everything after its sixth digit: a
//   misread digit, a slipped cell or a cut swipe leaves the rest of the number
//   in characters no layout recognises;
// - on a track without a start sentinel, the cells of every run of digits they
//   hold in ISO coding (decoded by hand they may be a card number); cells of
//   no known coding, as transit and hotel cards have, stay shown.
// The cells of a hidden character are hidden too, as far as repairs may have
// shifted them. A track a document gave masked is shown as the document has it.

#include <string>
#include <vector>

#include "report/track_result.h"

namespace report {

struct ShownTrack {
  std::string text;                      // CP437, hidden characters as '*'
  std::string cells;                     // '0' and '1' in the input's order, hidden ones as '*'
  std::vector<std::string> fieldValues;  // CP437, beside track.fields.fields
  std::vector<bool> hiddenChars;         // per character of track.reading.text
  std::vector<bool> hiddenCells;         // per cell of track.cells
  bool cardNumberLuhnOk = false;         // the card number's check digit holds
};

ShownTrack ShowTrack(const TrackResult& track, bool showPan);

}  // namespace report
