#pragma once
// A stand-in for /proc/sys/dev/parport and /dev in a temporary directory:
// two ports the kernel lists (0x378 and 0x278) and entries it would skip.

#include <filesystem>
#include <fstream>
#include <string>

#include "support/analyzer_rig.h"

namespace testing_support {

struct FakeKernel {
  TempWorkDir dir;
  std::filesystem::path proc = dir.path() / "proc";
  std::filesystem::path dev = dir.path() / "dev";

  FakeKernel() {
    std::filesystem::create_directories(proc / "default");  // the kernel's settings, no port
    std::filesystem::create_directories(dev);
    Port("parport0", "888\t1912\n");            // 0x378
    Port("parport2", "632\t1656\n");            // 0x278
    Port("parportx", "956\t-1\n");              // no port number: ignored
    std::filesystem::create_directories(proc / "parport5");  // no base-addr file
    Port("parport6", "garbage\n");
  }
  void Port(const std::string& name, const std::string& baseAddr) {
    std::filesystem::create_directories(proc / name);
    std::ofstream(proc / name / "base-addr") << baseAddr;
  }
};

}  // namespace testing_support
