#include "storage/file_messages.h"

#include "kit/cp437.h"

namespace storage {

std::string GermanReason(const FileResult& failure) {
  if (failure.notRegularFile) return kit::Cp437FromUtf8("keine gewöhnliche Datei");
  const char* words;
  switch (failure.runtimeCode) {
    case 2: words = "Datei nicht gefunden"; break;
    case 3: words = "Pfad nicht gefunden"; break;
    case 4: words = "zu viele offene Dateien"; break;
    case 5: words = "Zugriff verweigert"; break;
    case 100: words = "Lesefehler"; break;
    default: words = "Schreibfehler, Datenträger voll?"; break;
  }
  return kit::Cp437FromUtf8(words);
}

}  // namespace storage
