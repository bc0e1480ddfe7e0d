// encode never builds a track that no reader can read: missing sentinels
// are added (and said), misplaced ones and texts too long for a card refused.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_rig.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RunCli;
using cli_testing::TempDir;

// Covers both sentinels missing, one of them missing at either end, and a complete text. Decoding
// the record shows that the sentinel really is in the cells and not just in the note.
TEST(EncodeCommand, AddsMissingSentinelsAndSaysSo) {
  struct Case {
    const char* track;
    const char* text;
    const char* decoded;
    const char* note;  // on standard error; empty: none
  };
  const Case cases[] = {
      {"2", "4571000012345678=2811121000000000", ";4571000012345678=2811121000000000?", "Start- und Endezeichen ; ?"},
      {"2", ";4571000012345678=2811121000000000", ";4571000012345678=2811121000000000?", "Endezeichen ?"},
      {"3", "0112345=7247?", ";0112345=7247?", "Startzeichen ;"},
      {"1", "B4000001234562345^PUBLIC/JOHN Q^3012", "%B4000001234562345^PUBLIC/JOHN Q^3012?",
       "Start- und Endezeichen % ?"},
      {"2", ";4571000012345678=28111?", ";4571000012345678=28111?", ""},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case, since encode refuses an existing C.DAT without --force.
    TempDir dir;
    const CliRun encode = RunCli({"encode", "--track", c.track, "-o", dir.Path("C.DAT"), c.text});
    ASSERT_EQ(encode.code, 0) << c.text << ": " << encode.err;
    // The search below finds an empty note in any text, so this line is what catches a message
    // printed for a text that was already complete.
    EXPECT_EQ(encode.err.empty(), *c.note == '\0') << c.text << ": " << encode.err;
    EXPECT_NE(encode.err.find(c.note), std::string::npos) << c.text << ": " << encode.err;
    const CliRun decoded = RunCli({"decode", "--json", "--show-pan", dir.Path("C.DAT")});
    ASSERT_EQ(decoded.code, 0) << c.text << ": the track reads cleanly";
    EXPECT_EQ(nlohmann::json::parse(decoded.out)["tracks"][0]["text"], c.decoded);
  }
}

// A sentinel inside the text would end or restart the track early for a reader. In ";4571?00..."
// the "?" is the sixth character, counted from 1.
TEST(EncodeCommand, RefusesWhatNoReaderCouldRead) {
  struct Case {
    const char* track;
    std::string text;
    const char* says;
  };
  // The long cases count sentinels and LRC too: 45 digits make 48 characters, or 240 cells before
  // the zeros around them, and 100 letters make 103 characters, or 721 cells.
  const Case cases[] = {
      {"2", ";4571?0012345678=28111?", "Spur 2: \"?\" an Stelle 6"},
      {"2", ";45;71=28111?", "Spur 2: \";\" an Stelle 4"},
      {"2", ";" + std::string(45, '1') + "?", "zu lang für die Karte (253 Zellen bei 75 bpi)"},
      {"1", "%" + std::string(100, 'A') + "?", "Spur 1 ist mit"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const CliRun encode = RunCli({"encode", "--track", c.track, "-o", dir.Path("C.DAT"), c.text});
    EXPECT_EQ(encode.code, 2) << c.text;
    EXPECT_NE(encode.err.find(c.says), std::string::npos) << c.text << ": " << encode.err;
    EXPECT_FALSE(dir.Exists("C.DAT")) << c.text;
  }
}

}  // namespace
