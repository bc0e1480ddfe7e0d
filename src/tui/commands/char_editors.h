#pragma once
// Editing the decoded track as characters or as hexadecimal codes.

#include <cstdint>

#include "tui/commands/io.h"
#include "decode/record_decoding.h"
#include "model/card_record.h"
#include "model/view_options.h"

namespace commands {

// The record's decoded characters (decoding, as the data window shows them)
// in a 160-cell field on rows 19-20. Enter writes every character back under
// view from the decode window's first cell on, with fresh parity where the format has it, and moves the
// window's end to the last one; the window repair then raises bitCount if the
// window reaches beyond it.
void EditChars(const Io& io, const model::ViewOptions& view, const decode::RecordDecoding& decoding,
               model::CardRecord& record);

// As EditChars, with the raw codes as hexadecimal digits on rows 22-23: two
// digits per character, one at 4 bits per character or fewer.
void EditHex(const Io& io, const model::ViewOptions& view, const decode::RecordDecoding& decoding,
             model::CardRecord& record);

}  // namespace commands
