/*
 * Turns an errno value into a short German phrase by a single switch, with a numbered text for
 * values it doesn't list. It keeps no state and never reads errno itself, so the caller passes in
 * the value it saved.
 */
#include "tui/kit/system_error_text.h"

#include <cerrno>

namespace kit {

// Several phrases, such as "ist ein Ordner", are predicates and read properly only after the name
// of the file or device. No conversion to CP437 happens here.
std::string GermanSystemError(int err) {
  switch (err) {
    case ENOENT: return "Datei oder Ordner nicht gefunden";
    case ENOTDIR: return "ein Teil des Pfads ist kein Ordner";
    case EISDIR: return "ist ein Ordner";
    case EACCES: case EPERM: return "Zugriff verweigert";
    case EROFS: return "Datenträger schreibgeschützt";
    case ENOSPC: return "Datenträger voll";
    case EDQUOT: return "Speicherkontingent erschöpft";
    case EFBIG: return "Datei zu groß";
    case ENAMETOOLONG: return "Name zu lang";
    case ELOOP: return "zu viele symbolische Verweise";
    case EMFILE: case ENFILE: return "zu viele offene Dateien";
    case ENXIO: case ENODEV: return "Gerät nicht bereit";
    case EIO: return "Ein-/Ausgabefehler des Datenträgers";
    case EBUSY: return "Gerät belegt";
    case ETXTBSY: return "Datei wird gerade ausgeführt";
    case EEXIST: return "gibt es schon";
    case EXDEV: return "liegt auf einem anderen Datenträger";
    case EINVAL: return "ungültiger Wert";
    case ENOMEM: return "nicht genug Speicher";
    case EAGAIN: return "gerade nicht verfügbar";
    case EINTR: return "unterbrochen";
    case EPIPE: return "Gegenseite geschlossen";
    case ENOTTY: return "kein passendes Gerät";
    case ETIMEDOUT: return "Zeitüberschreitung";
    case ENOSYS: case EOPNOTSUPP: return "nicht unterstützt";
    // Zero and negative values end here too: 0 gives "Systemfehler 0".
    default: return "Systemfehler " + std::to_string(err);
  }
}

}  // namespace kit
