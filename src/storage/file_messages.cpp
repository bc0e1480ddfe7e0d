/*
 * Chooses the words for a failed file operation from a FileResult and converts them to CP437. The
 * flags are asked first, then the errno, and the runtime code decides only what is left.
 */
#include "storage/file_messages.h"

#include <cerrno>

#include "tui/kit/cp437.h"
#include "tui/kit/system_error_text.h"

namespace storage {

namespace {

// Failures whose cause the runtime error number alone does not tell.
bool RuntimeCodeHidesCause(int err) {
  // EROFS arrives as code 5 and the others as 100 or 101, so the code's words would blame access
  // rights or a full disk.
  switch (err) {
    case EROFS: case ENAMETOOLONG: case ELOOP: case ENXIO: case ENODEV: case EIO: return true;
    default: return false;
  }
}

const char* WordsForRuntimeCode(int code) {
  switch (code) {
    case 2: return "Datei nicht gefunden";
    case 3: return "Pfad nicht gefunden";
    case 4: return "zu viele offene Dateien";
    case 5: return "Zugriff verweigert";
    case 100: return "Lesefehler";
    default: return "Schreibfehler, Datenträger voll?";
  }
}

}  // namespace

// The flags must come first: a FIFO carries code 5 and would read as access denied, and a
// directory that takes no new files carries code 2 and would read as file not found.
std::string GermanReason(const FileResult& failure) {
  if (failure.notRegularFile) return kit::Cp437FromUtf8(failure.reason);
  if (failure.noNewFilesHere) return kit::Cp437FromUtf8("hier lassen sich keine Dateien anlegen");
  if (RuntimeCodeHidesCause(failure.systemError)) return kit::Cp437FromUtf8(kit::GermanSystemError(failure.systemError));
  return kit::Cp437FromUtf8(WordsForRuntimeCode(failure.runtimeCode));
}

}  // namespace storage
