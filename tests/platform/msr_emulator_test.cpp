/*
 * Talks to an emulated card reader through the link that OpenMsrLink opens on the emulator's path,
 * so its answers are judged as bytes on a line. Both tests go through AnswerTo, which empties the
 * line, sends one command and gathers the reply. The emulator keeps its settings from one command
 * to the next, so the order in which commands are sent is part of what is checked.
 */
#include "support/msr_emulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/msr_link_open.h"

namespace {

using devices::MsrBytes;
constexpr uint8_t E = devices::kMsrEsc;

// Sends one command over a serial link and collects the answer, which is
// complete once expectedLength bytes are there (or after a quiet moment).
MsrBytes AnswerTo(devices::MsrLink& link, const MsrBytes& command, std::size_t expectedLength) {
  // Bytes left over from an earlier answer would otherwise be counted as the start of this one.
  link.Flush();
  EXPECT_TRUE(link.Send(command));
  MsrBytes answer;
  // With an expected length of 0, as for the reset, nothing is read and the empty answer returns
  // at once.
  while (answer.size() < expectedLength) {
    const std::size_t before = answer.size();
    EXPECT_TRUE(link.Receive(answer, 500));
    // Receive also succeeds when nothing came; without this exit a silent device would keep the
    // loop running for ever.
    if (answer.size() == before) break;
  }
  return answer;
}

TEST(MsrEmulator, AnswersTheCommandLanguage) {
  testing_support::MsrEmulator emulator;
  platform::MsrLinkOpening opening = platform::OpenMsrLink(emulator.path());
  ASSERT_TRUE(opening.link) << opening.failure;
  devices::MsrLink& link = *opening.link;
  struct Case {
    const char* what;
    MsrBytes command;
    MsrBytes answer;
  };
  // The cases run as one script on one emulator: the raw read is refused with 0x32 only because
  // the 8-bit setting comes later, and the last coercivity answer is 'h' because of the set
  // command before the reset.
  const Case cases[] = {
      {"communication test", devices::MsrCommunicationTestCommand(), {E, 'y'}},
      {"model", devices::MsrModelCommand(), {E, '3', 'S'}},
      {"raw read before 8 bits per character", devices::MsrRawReadCommand(), {E, 0x32}},
      {"leading zeros", devices::MsrSetLeadingZerosCommand(61, 22), {E, 0x30}},
      {"density", devices::MsrSetDensityCommand(1, devices::MsrDensity::k75Bpi), {E, 0x30}},
      {"unknown density", {E, 'b', 0x00}, {E, 'A'}},
      {"unknown command", {E, 'Q'}, {E, 0x34}},
      {"line noise before a command", {0x00, 0xFF, E, 'e'}, {E, 'y'}},
      {"bits per character", devices::MsrSetBitsPerCharCommand(8, 8, 8), {E, 0x30, 8, 8, 8}},
      {"raw write with a broken block", {E, 'n', E, 's', E, 2, 0}, {E, 0x32}},
      {"coercivity at power-up", devices::MsrGetCoercivityCommand(), {E, 'l'}},
      {"high coercivity", devices::MsrSetCoercivityCommand(devices::MsrCoercivity::kHigh), {E, 0x30}},
      {"coercivity now", devices::MsrGetCoercivityCommand(), {E, 'h'}},
      {"a reset keeps it", devices::MsrResetCommand(), {}},
      {"coercivity after the reset", devices::MsrGetCoercivityCommand(), {E, 'h'}},
  };
  for (const Case& c : cases) EXPECT_EQ(AnswerTo(link, c.command, c.answer.size()), c.answer) << c.what;
  // The refused density command came after the 75 bpi one and must not have changed the stored
  // value.
  EXPECT_EQ(emulator.Density(1), devices::MsrDensity::k75Bpi);
}

TEST(MsrEmulator, DropsWhatComesWhileItResets) {
  testing_support::MsrConduct busy;
  busy.busyAfterResetMs = 300;
  testing_support::MsrEmulator emulator(testing_support::MsrEmulator::Behaviour::kFaithful,
                                        testing_support::MsrEmulator::Transport::kSerial, busy);
  platform::MsrLinkOpening opening = platform::OpenMsrLink(emulator.path());
  ASSERT_TRUE(opening.link) << opening.failure;
  ASSERT_TRUE(opening.link->Send(devices::MsrResetCommand()));
  EXPECT_EQ(AnswerTo(*opening.link, devices::MsrCommunicationTestCommand(), 2), MsrBytes{}) << "dropped";
  // Sleeps the whole busy time again, so the pause that began at the reset is over however quickly
  // the first attempt returned.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(AnswerTo(*opening.link, devices::MsrCommunicationTestCommand(), 2), (MsrBytes{E, 'y'}));
}

}  // namespace
