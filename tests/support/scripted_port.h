#pragma once
// Test doubles for the hardware commands: a port whose status reads come from
// a function of the read's number, on a clock that only moves with the port's
// own work; and a terminal whose keys arrive only when a condition holds or
// once the program sits waiting for a key.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "port/parallel_port.h"
#include "port/port_clock.h"
#include "support/headless_terminal.h"

namespace testing_support {

class ScriptedPort : public port::ParallelPort, public port::PortClock {
 public:
  // status(n) is the byte of the n-th read, counted from 0.
  explicit ScriptedPort(std::function<uint8_t(int64_t)> status) : status_(std::move(status)) {}

  uint8_t ReadStatus(uint16_t address) override;
  void WriteData(uint16_t address, uint8_t value) override;
  std::string Describe(uint16_t) const override { return "Testport"; }
  std::string Claim(uint16_t, uint16_t) override;
  void Release() override { ++releases; }
  void BeginTimedSection() override { ++timedDepth; }
  void EndTimedSection() override { --timedDepth; }
  Nanos Now() override { return Nanos(now); }
  // As on a real port: a pass of the write's loop lasts a measuring pass.
  PassTime DelayPassTime(PassTime measuringPass) override { return measuringPass; }
  void WaitUntil(Nanos deadline) override;

  struct Write {
    uint16_t address;
    uint8_t value;
    int64_t ns;
  };
  int64_t reads = 0;
  std::vector<Write> writes;
  std::vector<uint16_t> statusAddresses;  // the first few read addresses
  int claims = 0;
  int releases = 0;
  int timedDepth = 0;
  int readsInTimedSection = 0;
  std::string refusal;  // what Claim answers

  int64_t now = 0;
  int64_t nsPerRead = 1000;
  // Made once: the wait before this write ends that much past its deadline.
  int lateWrite = -1;
  int64_t lateByNs = 0;

 private:
  std::function<uint8_t(int64_t)> status_;
};

class GatedTerminal : public HeadlessTerminal {
 public:
  explicit GatedTerminal(std::function<bool()> gate = [] { return false; }) : gate_(std::move(gate)) {}
  bool KeyAvailable() override { return (waited_ || gate_()) && HeadlessTerminal::KeyAvailable(); }
  // The program waits for a key: from now on the keys come.
  void Idle() override {
    waited_ = true;
    ++idles;
    HeadlessTerminal::Idle();
  }
  int idles = 0;

 private:
  std::function<bool()> gate_;
  bool waited_ = false;
};

}  // namespace testing_support
