#pragma once
// The record file name that load and save share, in two forms: the text the
// save editor shows and edits (CP437), and the path on disk as bytes. A
// loaded file's path need not be UTF-8 nor fit the code page ("Łódź",
// "€uro.DAT"), so its text can only approximate it; accepting that text
// unchanged must still save to the very file that was loaded.

#include <filesystem>
#include <string>

namespace commands {

struct OfferedName {
  std::string text;  // what the editor offers, at most maxLength characters
  std::string path;  // where accepting it unchanged saves
};

// What the save editor offers for a path: its text when it fits maxLength,
// else the path relative to workingDir, else the file's base name; a base
// name too long for the field is offered cut. Never a path cut into another
// name: whatever is shown, accepting it saves to `path`.
OfferedName OfferName(const std::string& path, const std::filesystem::path& workingDir, size_t maxLength);

// Where the edited text saves: the offered path when the text is unchanged,
// else the text itself, converted from CP437.
std::string SavePath(const OfferedName& offered, const std::string& edited);

}  // namespace commands
