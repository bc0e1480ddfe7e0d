/*
 * Lets the user walk through directories in a pick list until a file is chosen or the list is
 * left. PickFile starts in the current directory, lists it with ListDirectory, shows the entries
 * through PickList and replaces dir and entries together when a directory is picked. The working
 * directory of the process does not change. Entries keep their file system names; EntryText
 * converts them only for display.
 */
#include "tui/kit/pick_file.h"

#include <algorithm>

#include "tui/kit/cp437.h"

namespace kit {
namespace fs = std::filesystem;
namespace {

std::string SortKey(const std::string& name) {
  std::string key = name;
  for (char& c : key) c = static_cast<char>(Cp437UpperCase(static_cast<uint8_t>(c)));
  return key;
}

// By name regardless of case; names differing only in case in byte order.
bool NameLess(const FileEntry& a, const FileEntry& b) {
  return std::pair(SortKey(a.name), a.name) < std::pair(SortKey(b.name), b.name);
}

// The 1-based position of the first file, so the choice skips the directories sorted ahead of it.
// Without a file, or with no entries at all, it is 1; PickFile checks for an empty list before
// using it.
int FirstFile(const std::vector<FileEntry>& entries) {
  auto file = std::find_if(entries.begin(), entries.end(), [](const FileEntry& e) { return !e.isDirectory; });
  return file == entries.end() ? 1 : static_cast<int>(file - entries.begin()) + 1;
}

// As many of the wanted name columns as leave every name whole (one blank
// between columns), but at least one.
int ColumnsThatFit(const std::vector<std::string>& texts, int wanted, int innerWidth) {
  size_t longest = 0;
  for (const std::string& t : texts) longest = std::max(longest, t.size());
  // With innerWidth 52 and a longest name of 20, 4 columns leave 12 characters and 3 leave 16, so
  // 2 with 25 are used.
  int columns = wanted;
  while (columns > 1 && static_cast<int>(longest) > innerWidth / columns - 1) --columns;
  return columns;
}

}  // namespace

bool MaskMatches(std::string_view mask, std::string_view name) {
  // Iterative wildcard match with one backtrack point for the last "*".
  size_t m = 0, n = 0, starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() &&
               (mask[m] == '?' || Cp437UpperCase(static_cast<uint8_t>(mask[m])) ==
                                      Cp437UpperCase(static_cast<uint8_t>(name[n])))) {
      ++m;
      ++n;
    } else if (starMask != std::string_view::npos) {
      // Lets the last star take one more character and retries: "*a.b" on "aa.b" fails at the
      // second a, then matches from there.
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

std::optional<std::vector<FileEntry>> ListDirectory(const fs::path& dir, std::string_view mask, int attributeMask) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return std::nullopt;
  std::vector<FileEntry> dirs, files;
  const bool withDirs = (attributeMask & kAttrDirectory) != 0;
  const bool withHidden = (attributeMask & kAttrHidden) != 0;
  // A root directory has no relative path and so gets no "..".
  if (withDirs && dir.has_relative_path()) dirs.push_back({"..", true});
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    std::string name = it->path().filename().string();
    if (name.starts_with('.') && !withHidden) continue;
    std::error_code statError;
    // A failed status query yields false instead of throwing, so such an entry is left out of the
    // list.
    if (it->is_directory(statError)) {
      if (withDirs) dirs.push_back({name, true});
    } else if (it->is_regular_file(statError) && MaskMatches(mask, name)) {
      files.push_back({name, false});
    }
  }
  // A failed increment makes the iterator equal to the end, so the loop stops and the error is
  // seen here.
  if (ec) return std::nullopt;
  std::sort(dirs.begin(), dirs.end(), NameLess);
  std::sort(files.begin(), files.end(), NameLess);
  dirs.insert(dirs.end(), files.begin(), files.end());
  return dirs;
}

std::string EntryText(const FileEntry& entry) {
  std::string text = Cp437FromUtf8(entry.name);
  return entry.isDirectory ? text + "/" : text;
}

fs::path EntryPath(const fs::path& dir, const FileEntry& entry) {
  if (entry.name == "..") return dir.parent_path();
  return dir / entry.name;
}

PickFileResult PickFile(Console& console, PickListState& state, std::string_view mask, int attributeMask,
                        const PickerPlacement& placement, const PickColours& colours, std::string& name) {
  const auto [leftCol, topRow, bottomRow, columns] = placement;
  name.clear();
  std::error_code ec;
  fs::path dir = fs::current_path(ec);
  if (ec) return kPickFileDirectoryError;
  auto entries = ListDirectory(dir, mask, attributeMask);
  if (!entries) return kPickFileDirectoryError;

  const int innerWidth = columns * kPickFileColumnWidth;
  const int rightCol = leftCol + innerWidth + 1;
  const std::string header = " " + std::string(mask) + " ";
  int choice = FirstFile(*entries);
  for (;;) {
    if (entries->empty()) return kPickFileNoEntries;
    std::vector<std::string> texts;
    for (const FileEntry& e : *entries) texts.push_back(EntryText(e));
    const int fit = ColumnsThatFit(texts, columns, innerWidth);
    ItemText itemText = [&texts](int item) { return texts[item - 1]; };
    if (!PickList(console, state, itemText, static_cast<int>(texts.size()), {leftCol, topRow, rightCol, bottomRow, true},
                  colours, header, choice, fit))
      return kPickFileNoWindow;
    // name is still empty here, which sets this kListed apart from the one for a chosen file.
    if (state.pickExitCommand != kPickSelected) return PickFileResult::kListed;

    const FileEntry chosen = (*entries)[choice - 1];
    const fs::path target = EntryPath(dir, chosen);
    if (!chosen.isDirectory) {
      name = target.string();
      return PickFileResult::kListed;
    }
    // Listed into a separate variable so that a failure leaves dir, entries and choice as they
    // were.
    auto listed = ListDirectory(target, mask, attributeMask);
    if (!listed) {
      console.Beep();  // an unreadable directory: stay where we are
      continue;
    }
    dir = target;
    entries = std::move(listed);
    choice = FirstFile(*entries);
  }
}

}  // namespace kit
