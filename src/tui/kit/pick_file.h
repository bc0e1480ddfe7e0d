#pragma once
// The file picker of the text-window kit: a framed pick list of one directory
// (its subdirectories, then the files matching a mask), in which choosing a
// directory opens it and choosing a file ends the picker with its path.
// Names are shown and returned as they are on disk (Linux names are
// case-sensitive); only the mask is matched regardless of case.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/kit/console.h"
#include "tui/kit/pick_list.h"

namespace kit {

// The attribute bits that mean something here: dot-names count as hidden.
inline constexpr int kAttrHidden = 0x02;
inline constexpr int kAttrDirectory = 0x10;

// How PickFile ended: kListed (a file chosen, or the list left with Esc), or
// why nothing could be listed (the numbers are the kit's own codes for them).
enum class PickFileResult { kListed = 0, kDirectoryError = 3, kNoWindow = 8, kNoEntries = 18 };
inline constexpr PickFileResult kPickFileNoEntries = PickFileResult::kNoEntries;
inline constexpr PickFileResult kPickFileDirectoryError = PickFileResult::kDirectoryError;
inline constexpr PickFileResult kPickFileNoWindow = PickFileResult::kNoWindow;

// Width of one name column, the frame's two sides aside.
inline constexpr int kPickFileColumnWidth = 15;

struct FileEntry {
  std::string name;  // as on disk
  bool isDirectory = false;
  bool operator==(const FileEntry&) const = default;
};

// DOS wildcards: "*" any run of characters, "?" any one; letters regardless of case.
bool MaskMatches(std::string_view mask, std::string_view name);

// The directories of dir (".." included below the root, "." never), then its
// regular files matching mask; each group sorted by name regardless of case.
// Dot-names only with kAttrHidden, directories only with kAttrDirectory.
// Nothing when the directory cannot be read.
std::optional<std::vector<FileEntry>> ListDirectory(const std::filesystem::path& dir, std::string_view mask,
                                                    int attributeMask);

// What the list shows for an entry (CP437): a directory with a trailing "/".
std::string EntryText(const FileEntry& entry);

// The directory an entry leads to, or the file's absolute path.
std::filesystem::path EntryPath(const std::filesystem::path& dir, const FileEntry& entry);

// Where the file picker stands: a framed list from leftCol, topRow to
// bottomRow with `columns` name columns.
struct PickerPlacement {
  int leftCol = 1;
  int topRow = 1;
  int bottomRow = 1;
  int columns = 1;
};

// Lists the current directory at the placement with its name columns (fewer when the names need the room),
// header " " + mask + " ", the highlight on the first file. Empties name at
// entry. kListed with name set: a file was chosen, name is its absolute
// path. kListed with name empty: left with Esc. Any other result: nothing
// could be listed. The current directory of the process is never changed.
PickFileResult PickFile(Console& console, PickListState& state, std::string_view mask, int attributeMask,
                        const PickerPlacement& placement, const PickColours& colours, std::string& name);

}  // namespace kit
