/*
 * Checks how a message is cut into 64-byte HID reports and joined again, first with the framing
 * functions alone and then through MsrHidLink on a real descriptor. A report's first byte holds
 * 0x80 for the first packet, 0x40 for the last and the payload length in the low six bits, so one
 * report carries at most 63 bytes. Where the bytes matter, a socket pair plays the device; where
 * only success or failure of a write matters, /dev/null does, with a callback in place of the
 * feature report call.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "devices/msr_hid_framing.h"
#include "platform/msr_hid_link.h"

namespace {

using devices::MsrBytes;
using devices::MsrHidPacket;
using devices::MsrHidReport;

// Counts from 1 so that payload can be told from the zero padding; this holds up to 255 bytes,
// after which the value wraps to 0.
MsrBytes Counting(std::size_t count) {
  MsrBytes bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  return bytes;
}

struct FramingCase {
  const char* name;
  std::size_t messageLength;
  std::vector<uint8_t> headers;  // the first byte of each report
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.name; }

class MsrHidFraming : public testing::TestWithParam<FramingCase> {};

TEST_P(MsrHidFraming, SplitsIntoReportsAndJoinsAgain) {
  const FramingCase& c = GetParam();
  const MsrBytes message = Counting(c.messageLength);
  const std::vector<MsrHidReport> reports = devices::MsrHidReportsFromMessage(message);
  // The sizes must agree before the loop indexes the expected headers by report number.
  ASSERT_EQ(reports.size(), c.headers.size());
  MsrBytes joined;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i][0], c.headers[i]) << "report " << i;
    const std::optional<MsrHidPacket> packet = devices::MsrHidPacketFromReport(reports[i]);
    ASSERT_TRUE(packet);
    // A message that fits one report has both flags set, as i is then the first and the last
    // index.
    EXPECT_EQ(packet->first, i == 0);
    EXPECT_EQ(packet->last, i + 1 == reports.size());
    // Padding after the payload is zero.
    for (std::size_t b = 1 + packet->payload.size(); b < reports[i].size(); ++b) ASSERT_EQ(reports[i][b], 0) << b;
    joined.insert(joined.end(), packet->payload.begin(), packet->payload.end());
  }
  EXPECT_EQ(joined, message);
}

// A length of 130 splits into 63 + 63 + 4: 0x80 | 63 = 0xBF, then plain 63 = 0x3F, then 0x40 | 4 =
// 0x44. An empty message still takes one report, and 126 bytes fill exactly two with no empty
// third one.
const FramingCase kFramingCases[] = {
    {"Empty", 0, {0xC0}},           {"OneByte", 1, {0xC1}},        {"Command", 2, {0xC2}},
    {"FullReport", 63, {0xFF}},     {"OneOver", 64, {0xBF, 0x41}}, {"ThreeReports", 130, {0xBF, 0x3F, 0x44}},
    {"TwoFull", 126, {0xBF, 0x7F}},
};

INSTANTIATE_TEST_SUITE_P(Messages, MsrHidFraming, testing::ValuesIn(kFramingCases),
                         [](const testing::TestParamInfo<FramingCase>& param) { return param.param.name; });

TEST(MsrHidFraming, ReadsAReportByItsHeader) {
  struct Case {
    const char* what;
    MsrBytes report;
    std::optional<MsrHidPacket> packet;
  };
  // The header's length decides, not the report's size: 0x02 takes 'a' and 'b' and ignores 'c',
  // while 0x83 claims three bytes where two follow and gives no packet at all.
  const Case cases[] = {
      {"middle packet", {0x02, 'a', 'b', 'c'}, MsrHidPacket{false, false, {'a', 'b'}}},
      {"first and last", {0xC1, 0x1B, 0xFF}, MsrHidPacket{true, true, {0x1B}}},
      {"last only", {0x40}, MsrHidPacket{false, true, {}}},
      {"length beyond the report", {0x83, 'a', 'b'}, std::nullopt},
      {"no header", {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(devices::MsrHidPacketFromReport(c.report), c.packet) << c.what;
}

// The link on one end of a datagram socket pair, which keeps report
// boundaries as hidraw does; the test plays the device on the other end.
struct HidPair {
  // Owned here and closed by the destructor; -1 means the test has already closed it.
  int device = -1;
  std::unique_ptr<platform::MsrHidLink> link;
  HidPair() {
    int fds[2];
    // Non-blocking ends make a read with no report waiting fail at once instead of hanging the
    // test. This socket type is also connected, so closing one end is noticed at the other.
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0, fds), 0);
    link = std::make_unique<platform::MsrHidLink>(fds[0]);
    device = fds[1];
  }
  ~HidPair() {
    if (device >= 0) ::close(device);
  }
  void DeviceSends(const MsrBytes& report) {
    ASSERT_EQ(::write(device, report.data(), report.size()), ssize_t(report.size()));
  }
};

TEST(MsrHidLink, SendsNumberedReports) {
  HidPair pair;
  const MsrBytes message = Counting(70);
  ASSERT_TRUE(pair.link->Send(message));
  uint8_t buffer[128];
  // A written report is 65 bytes, the report number and then the 64 bytes of the report. The
  // larger buffer lets an overlong one show up as a wrong count.
  ASSERT_EQ(::read(pair.device, buffer, sizeof buffer), 65);
  EXPECT_EQ(buffer[0], 0) << "report number";
  EXPECT_EQ(buffer[1], 0xBF);
  EXPECT_EQ(buffer[2], 1);
  EXPECT_EQ(buffer[64], 63);
  ASSERT_EQ(::read(pair.device, buffer, sizeof buffer), 65);
  // The 70 bytes split into 63 + 7, so the second header is 0x40 | 7 = 0x47. Its payload, 64 to
  // 70, fills buffer[2] to buffer[8], and padding starts at buffer[9].
  EXPECT_EQ(buffer[1], 0x47);
  EXPECT_EQ(buffer[2], 64);
  EXPECT_EQ(buffer[8], 70);
  EXPECT_EQ(buffer[9], 0);
}

TEST(MsrHidLink, JoinsThePayloadOfTheReportsItReceives) {
  HidPair pair;
  MsrBytes received;
  // Nothing waiting is no failure: the call succeeds and adds no bytes.
  ASSERT_TRUE(pair.link->Receive(received, 0));
  EXPECT_TRUE(received.empty());

  const std::vector<MsrHidReport> reports = devices::MsrHidReportsFromMessage(Counting(100));
  // Incoming reports carry no report number, unlike the ones the link writes.
  for (const MsrHidReport& report : reports) pair.DeviceSends(MsrBytes(report.begin(), report.end()));
  pair.DeviceSends({0x85, 'x'});  // says five bytes, holds one: carries nothing
  pair.DeviceSends({0xC2, 0x1B, 0x30});
  // One call has to gather all four waiting reports: 63 + 37 bytes, none from the malformed one,
  // then 2 more.
  ASSERT_TRUE(pair.link->Receive(received, 1000));
  MsrBytes expected = Counting(100);
  expected.insert(expected.end(), {0x1B, 0x30});
  EXPECT_EQ(received, expected);
}

TEST(MsrHidLink, FlushDropsWhatWasNotRead) {
  HidPair pair;
  // The dropped and the kept answer differ in their last byte, so a stale report could not pass
  // for the new one.
  pair.DeviceSends({0xC2, 0x1B, 0x39});
  pair.link->Flush();
  pair.DeviceSends({0xC2, 0x1B, 0x30});
  MsrBytes received;
  ASSERT_TRUE(pair.link->Receive(received, 1000));
  EXPECT_EQ(received, (MsrBytes{0x1B, 0x30}));
}

// What went as feature reports, from the link under test.
std::vector<MsrBytes> featureReports;
// Copies the bytes because the span is only a view of the caller's buffer. The list is shared by
// the tests, so each one that counts its entries clears it first.
bool TakeFeatureReport(int, std::span<const uint8_t> numbered) {
  featureReports.emplace_back(numbered.begin(), numbered.end());
  return true;
}

TEST(MsrHidLink, SendsAFeatureReportWhereTheOutputReportFails) {
  featureReports.clear();
  // A descriptor open for reading only: every output report fails.
  platform::MsrHidLink link(::open("/dev/null", O_RDONLY | O_CLOEXEC), TakeFeatureReport);
  ASSERT_TRUE(link.Send(devices::MsrResetCommand()));
  ASSERT_EQ(featureReports.size(), 1u);
  EXPECT_EQ(featureReports[0].size(), 65u);
  EXPECT_EQ((MsrBytes(featureReports[0].begin(), featureReports[0].begin() + 4)), (MsrBytes{0, 0xC2, 0x1B, 'a'}))
      << "report number, first and last packet of two bytes, ESC a";
}

TEST(MsrHidLink, TheCancellingResetGoesAsAFeatureReportFirst) {
  featureReports.clear();
  // Output reports would go: the reset still takes the vendor software's path.
  platform::MsrHidLink link(::open("/dev/null", O_RDWR | O_CLOEXEC), TakeFeatureReport);
  ASSERT_TRUE(link.SendCancel(devices::MsrResetCommand()));
  ASSERT_EQ(featureReports.size(), 1u);
  EXPECT_EQ((MsrBytes(featureReports[0].begin(), featureReports[0].begin() + 4)), (MsrBytes{0, 0xC2, 0x1B, 'a'}));
  // A descriptor open for writing accepts the output report, so the count staying at 1 shows that
  // Send did not turn to the callback.
  ASSERT_TRUE(link.Send(devices::MsrResetCommand()));
  EXPECT_EQ(featureReports.size(), 1u) << "other commands go as output reports";

  platform::MsrHidLink refusing(::open("/dev/null", O_RDWR | O_CLOEXEC),
                                [](int, std::span<const uint8_t>) { return false; });
  EXPECT_TRUE(refusing.SendCancel(devices::MsrResetCommand())) << "an output report where the feature report fails";
}

TEST(MsrHidLink, FailsWhenNeitherReportGoes) {
  // The read-only descriptor refuses the output report and the callback refuses the feature
  // report, which leaves no way to send.
  platform::MsrHidLink link(::open("/dev/null", O_RDONLY | O_CLOEXEC),
                            [](int, std::span<const uint8_t>) { return false; });
  EXPECT_FALSE(link.Send(devices::MsrResetCommand()));
}

TEST(MsrHidLink, NoticesTheDeviceGoingAway) {
  HidPair pair;
  ::close(pair.device);
  // Keeps the destructor from closing the same number again, which could by then belong to another
  // descriptor.
  pair.device = -1;
  MsrBytes received;
  // A closed device makes Receive fail, whereas a silent but open one makes it succeed with no
  // bytes.
  EXPECT_FALSE(pair.link->Receive(received, 1000));
}

}  // namespace
