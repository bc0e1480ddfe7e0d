#include "storage/file_messages.h"

#include <cerrno>

#include "kit/cp437.h"

namespace storage {

namespace {

// Failures whose cause the runtime error number alone does not tell.
const char* WordsForSystemError(int err) {
  switch (err) {
    case EROFS: return "Datenträger schreibgeschützt";
    case ENAMETOOLONG: return "Name zu lang";
    case ELOOP: return "zu viele symbolische Verweise";
    case ENXIO: case ENODEV: return "Gerät nicht bereit";
    case EIO: return "Ein-/Ausgabefehler des Datenträgers";
    default: return nullptr;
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

std::string GermanReason(const FileResult& failure) {
  const char* words = failure.notRegularFile   ? "keine gewöhnliche Datei"
                      : failure.noNewFilesHere ? "hier lassen sich keine Dateien anlegen"
                                               : WordsForSystemError(failure.systemError);
  return kit::Cp437FromUtf8(words ? words : WordsForRuntimeCode(failure.runtimeCode));
}

}  // namespace storage
