#pragma once
// Code page 437, the character set of every text the program shows or stores.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The Unicode code point that shows a CP437 byte. Bytes below 32 are the
// classic glyphs (smileys, arrows ...), as the text screen shows them.
char32_t Cp437ToUnicode(uint8_t byte);

// The CP437 byte for a Unicode code point, if the code page has it.
std::optional<uint8_t> UnicodeToCp437(char32_t codePoint);

// A readable ASCII stand-in for a CP437 byte, for terminals without UTF-8.
char Cp437ToAscii(uint8_t byte);

// How many bytes the UTF-8 sequence that starts with this byte has: 1 for
// ASCII, 2 to 4, or 0 for a byte that starts no well-formed sequence.
int Utf8SequenceLength(uint8_t lead);

// One code point from s at i, advancing i past it. A byte that does not begin
// a well-formed sequence (a stray continuation byte, a cut or overlong
// sequence, a name in another encoding) is one replacement character
// (U+FFFD), so a text stays as long as its bytes and never turns into control
// characters.
char32_t DecodeUtf8(std::string_view s, size_t& i);

// One code point appended to out as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// UTF-8 text (as written in the source) to CP437 bytes; unknown characters become '?'.
std::string Cp437FromUtf8(std::string_view utf8);

// CP437 bytes to UTF-8, for messages printed outside the text screen.
std::string Cp437ToUtf8(std::string_view cp437);

// The capital of a CP437 letter: a-z and the accented small letters; where the
// code page has no accented capital, the plain one (á -> A). Others unchanged.
uint8_t Cp437UpperCase(uint8_t byte);

// A letter above ASCII: the accented Latin letters (Ç to Ü, á to Ñ) and the
// Greek ones with ß, as a keyboard can type them into a search.
bool Cp437IsLetterAboveAscii(uint8_t byte);

}  // namespace kit
