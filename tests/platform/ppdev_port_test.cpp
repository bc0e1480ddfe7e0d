#include "platform/ppdev_port.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "tui/kit/cp437.h"
#include "support/analyzer_rig.h"
#include "support/fake_parport_kernel.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FakeKernel;

TEST(PpdevPort, FindsTheKernelsPortByItsBaseAddressAndNothingElse) {
  FakeKernel k;
  struct Case {
    uint16_t base;
    std::optional<fs::path> device;
  };
  const Case cases[] = {
      {0x378, k.dev / "parport0"}, {0x278, k.dev / "parport2"},
      {0x3BC, std::nullopt},  // the settings may name it; the kernel has none there
      {0x379, std::nullopt},  // a status register is no base address
      {0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::FindKernelParport(k.proc, k.dev, c.base), c.device) << c.base;
  EXPECT_EQ(platform::FindKernelParport(k.dir.path() / "missing", k.dev, 0x378), std::nullopt);
}

TEST(PpdevPort, DescribesTheDeviceBehindAnAddress) {
  FakeKernel k;
  platform::PpdevPort port(k.proc, k.dev);
  EXPECT_TRUE(port.HasPort(0x278));
  EXPECT_FALSE(port.HasPort(0x3BC));
  EXPECT_EQ(port.Describe(0x378), "LPT $378 " + (k.dev / "parport0").string());
}

TEST(PpdevPort, ADeviceThatCannotBeUsedIsReportedInGerman) {
  FakeKernel k;
  platform::PpdevPort port(k.proc, k.dev);
  // No device file: the kernel lists the port, but ppdev is missing.
  const std::string missing = kit::Cp437ToUtf8(port.Claim(0x378, 0x379));
  EXPECT_EQ(missing, (k.dev / "parport0").string() + " fehlt (Kernelmodul ppdev geladen?)...");
  // A file that is no ppdev device: it opens, but cannot be claimed.
  std::ofstream(k.dev / "parport2") << "";
  const std::string notADevice = kit::Cp437ToUtf8(port.Claim(0x278, 0x279));
  EXPECT_EQ(notADevice, (k.dev / "parport2").string() + " nicht nutzbar (Fehler " + std::to_string(ENOTTY) + ")...");
  EXPECT_EQ(kit::Cp437ToUtf8(platform::DeviceFailureText("/dev/parport0", EACCES)),
            "Kein Zugriff auf /dev/parport0 (Benutzer in Gruppe lp?)...");
  EXPECT_EQ(kit::Cp437ToUtf8(platform::DeviceFailureText("/dev/parport1", EBUSY)),
            "/dev/parport1 ist von einem anderen Programm belegt...");
  // Nothing to claim where the kernel has no port.
  EXPECT_EQ(port.Claim(0x3BC, 0x3BD), "");
  port.WriteData(0x3BC, 1);
  EXPECT_EQ(port.ReadStatus(0x3BD), 0);
}

}  // namespace
