/*
 * Opens a device path and picks the link that suits it. The kind is settled from the device number
 * before the open, because the advice on a permission error depends on it. A hidraw device gets
 * its link at once, while any other path must first prove to be a terminal other than the
 * program's own. From a successful open on, the descriptor is either closed here on a refusal or
 * handed to the link, which then owns it.
 */
#include "platform/msr_link_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/msr_hid_link.h"
#include "platform/msr_serial_link.h"

namespace platform {

std::string MsrOpenFailureText(const std::string& path, int error, MsrLinkKind kind) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return "Das Gerät " + path + " gibt es nicht (angeschlossen? Pfad richtig?).";
    case EACCES:
    case EPERM:
      if (kind == MsrLinkKind::kHid) {
        return "Keine Berechtigung für " + path +
               ": eine udev-Regel anlegen, z. B. /etc/udev/rules.d/99-msr605x.rules mit der Zeile "
               "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"0801\", ATTRS{idProduct}==\"0003\", "
               "MODE=\"0660\", GROUP=\"plugdev\", dann das Gerät neu einstecken.";
      }
      return "Keine Berechtigung für " + path +
             ": den Benutzer in die Gruppe dialout aufnehmen (sudo usermod -aG dialout $USER) und neu anmelden.";
    case EBUSY:
      return "Das Gerät " + path + " ist von einem anderen Programm belegt.";
    default:
      return "Das Gerät " + path + " lässt sich nicht öffnen (Fehler " + std::to_string(error) + ").";
  }
}

MsrLinkKind MsrLinkKindOf(dev_t device, const std::filesystem::path& sysfsRoot) {
  // Device 240:3 gives dev/char/240:3/subsystem, a symbolic link whose last component names the
  // class.
  const std::filesystem::path entry =
      sysfsRoot / "dev" / "char" / (std::to_string(major(device)) + ":" + std::to_string(minor(device))) / "subsystem";
  std::error_code error;
  const std::filesystem::path subsystem = std::filesystem::read_symlink(entry, error);
  // A link that cannot be read counts as serial, which leaves the decision to the isatty check in
  // OpenMsrLink.
  return !error && subsystem.filename() == "hidraw" ? MsrLinkKind::kHid : MsrLinkKind::kSerial;
}

MsrLinkOpening OpenMsrLink(const std::string& path, const std::filesystem::path& sysfsRoot) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {nullptr, MsrOpenFailureText(path, errno, MsrLinkKind::kSerial)};
  const MsrLinkKind kind = S_ISCHR(info.st_mode) ? MsrLinkKindOf(info.st_rdev, sysfsRoot) : MsrLinkKind::kSerial;
  // O_NOCTTY keeps the line from becoming the controlling terminal. O_NONBLOCK avoids waiting for
  // a carrier, and the links rely on it to read until nothing is left.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {nullptr, MsrOpenFailureText(path, errno, kind)};
  if (kind == MsrLinkKind::kHid) return {std::make_unique<MsrHidLink>(fd), {}};
  if (!::isatty(fd)) {
    ::close(fd);
    return {nullptr, path + " ist weder eine serielle Schnittstelle noch ein hidraw-Gerät."};
  }
  // The program's own terminal (by its name, /dev/tty or a link to it) is
  // never a reader: it would be left raw at 9600 baud.
  if (::tcgetsid(fd) != -1) {
    ::close(fd);
    return {nullptr, path + " ist das Terminal, in dem das Programm läuft, kein Leser/Schreiber."};
  }
  std::unique_ptr<MsrSerialLink> serial = MsrSerialLink::Adopt(fd);
  // Nothing to close here: Adopt has already closed the descriptor when it fails.
  if (!serial) return {nullptr, "Die serielle Schnittstelle " + path + " lässt sich nicht einstellen."};
  return {std::move(serial), {}};
}

devices::MsrOpening OpenMsrDevice(const std::string& path, int track, devices::MsrCoercivity coercivity) {
  // Checked first, so a bad track number never touches the device.
  if (std::optional<std::string> failure = devices::MsrTrackFailure(track)) return {nullptr, std::move(*failure)};
  MsrLinkOpening opening = OpenMsrLink(path);
  if (!opening.link) return {nullptr, std::move(opening.failure)};
  return devices::MsrDevice::Open(std::move(opening.link), path, track, coercivity);
}

}  // namespace platform
