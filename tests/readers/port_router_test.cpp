#include "readers/port_router.h"

#include <gtest/gtest.h>

#include <chrono>

#include "model/settings.h"
#include "slot/simulated_card_slot.h"
#include "support/fake_parport_kernel.h"
#include "tui/kit/cp437.h"

namespace {

using testing_support::FakeKernel;

TEST(PortRouter, SendsAnAddressToTheRealPortOnlyWhereTheKernelHasOne) {
  FakeKernel k;
  readers::PortRouter router(k.proc, k.dev);
  // 0x378 exists but cannot be opened: reported, not silently simulated.
  EXPECT_EQ(kit::Cp437ToUtf8(router.Claim(0x378, 0x379)),
            (k.dev / "parport0").string() + " fehlt (Kernelmodul ppdev geladen?)...");
  EXPECT_FALSE(router.slot().SwipeInProgress());
  // 0x3BC is no parallel port here: the simulated slot answers.
  EXPECT_EQ(router.Describe(0x3BC), "Kartenslot-Simulator");
  EXPECT_EQ(router.Describe(0x378), "LPT $378 " + (k.dev / "parport0").string());
  ASSERT_EQ(router.Claim(0x3BC, 0x3BD), "");
  EXPECT_TRUE(router.slot().SwipeInProgress());
  EXPECT_EQ(router.ReadStatus(0x3BD), slot::kReaderClock);  // the slot's idle reader
  // The write is paced on the slot's model time: a wait half a minute long
  // moves the slot's clock on at once, and the counting loop has the slot's
  // own speed, not the measured one.
  const port::PortClock::Nanos deadline = router.Now() + std::chrono::seconds(30);
  router.WaitUntil(deadline);
  EXPECT_EQ(router.slot().Now(), deadline);
  const port::PortClock::PassTime measured(12345);
  EXPECT_NE(router.DelayPassTime(measured), measured);
  router.Release();
  EXPECT_FALSE(router.slot().SwipeInProgress());
}

TEST(PortRouter, OnAMachineWithoutParallelPortsEveryAddressIsSimulated) {
  testing_support::TempWorkDir dir;
  readers::PortRouter router(dir.path() / "no-parport", dir.path());
  for (const auto& pair : model::portTable) {
    EXPECT_EQ(router.Describe(pair.dataPort), "Kartenslot-Simulator");
    EXPECT_EQ(router.Claim(pair.dataPort, pair.statusPort), "");
    router.Release();
  }
}

}  // namespace
