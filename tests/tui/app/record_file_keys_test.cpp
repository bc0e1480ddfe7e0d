/*
 * Covers the 1113-byte form of a card record and the s and l keys that write and read it. The
 * codec tests call the encoder and decoder directly; the key tests run scripted passes and compare
 * files with what Stored gives for the same record. Session field recordFile links both keys: a
 * load sets the name that the next save offers. A failed load or save shows a message that waits
 * for a key, so those scripts hold one key more, which becomes the result of the pass.
 */
#include "tui/commands/record_file.h"
#include "storage/record_codec.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tui/app/analyzer_main.h"
#include "tui/kit/cp437.h"
#include "tui/kit/keys.h"
#include "support/analyzer_rig.h"

namespace {

namespace fs = std::filesystem;
namespace key = kit::key;
using testing_support::AnalyzerRig;

std::vector<uint8_t> FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Copies the encoded form into a vector so that tests can append, drop or overwrite bytes.
std::vector<uint8_t> Stored(const model::CardRecord& r) {
  auto a = storage::EncodeRecord(r);
  return {a.begin(), a.end()};
}

// The values differ from those of a new record, so a field lost on the way shows. Some are
// deliberately unusual: a cell holding 2 beyond the bit count, a negative start and an end past
// the last cell must all survive storage unchanged.
model::CardRecord SampleRecord() {
  model::CardRecord r;
  for (int i = 0; i < model::kCellCount; ++i) r.bits[i] = static_cast<uint8_t>(i % 3 == 0);
  r.bits[1000] = 2;  // a cell as a file may hold it
  r.bitCount = 777;
  r.decodeStart = -3;
  r.decodeEnd = 1200;
  r.bitsPerChar = 7;
  r.comment = kit::Cp437FromUtf8("Prüfkarte 1");
  return r;
}

// Tests rely on this to prove that nothing changed, so a field added to the record has to be
// compared here too or its loss goes unnoticed.
bool SameRecord(const model::CardRecord& a, const model::CardRecord& b) {
  return a.bits == b.bits && a.bitCount == b.bitCount && a.decodeStart == b.decodeStart &&
         a.decodeEnd == b.decodeEnd && a.bitsPerChar == b.bitsPerChar && a.comment == b.comment;
}

// The prompt line from column 2 on, as long as the expected text (UTF-8 here).
std::string Prompt(const AnalyzerRig& rig, std::string_view expected) {
  // The length is taken after conversion, since an umlaut is two bytes in the expected text but
  // one in the row.
  return rig.screen.RowText(2).substr(1, kit::Cp437FromUtf8(expected).size());
}

void Drive(AnalyzerRig& rig) {
  while (!rig.terminal.ScriptEmpty()) app::MainLoopPass(rig.session, rig.io);
}

TEST(RecordForm, AFreshRecordIs1113KnownBytes) {
  model::BufferBank bank;
  model::InitBufferBank(bank);
  auto bytes = Stored(bank[0]);
  ASSERT_EQ(bytes.size(), 1113u);
  std::vector<uint8_t> expected(1024, 0);
  // After 1024 cell bytes come four 16-bit values, low byte first: bit count 250 (FA 00), start,
  // end and 5 bits per character. A comment length byte and 80 comment bytes follow: 1024 + 8 + 1
  // + 80 = 1113.
  for (uint8_t b : {0xFA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00}) expected.push_back(b);
  expected.resize(1113, 0);
  EXPECT_EQ(bytes, expected);
}

TEST(RecordForm, RoundTripAndALongerInput) {
  const model::CardRecord sample = SampleRecord();
  auto bytes = Stored(sample);
  // 777 is 0x0309, and -3 is 0xFFFD in two's complement; both are stored low byte first.
  EXPECT_EQ(bytes[1024], 0x09);  // 777
  EXPECT_EQ(bytes[1025], 0x03);
  EXPECT_EQ(bytes[1026], 0xFD);  // -3
  EXPECT_EQ(bytes[1027], 0xFF);
  // The length counts CP437 characters: "Prüfkarte 1" has 11, although it takes 12 bytes in UTF-8.
  EXPECT_EQ(bytes[1032], 11);
  model::CardRecord loaded;
  // The decoder returns a message when it refuses and nothing when it succeeds, so false means the
  // record was read.
  EXPECT_FALSE(storage::DecodeRecord(bytes, loaded));
  EXPECT_TRUE(SameRecord(loaded, sample));

  // Bytes after the first 1113 are ignored, so a longer file still loads.
  bytes.insert(bytes.end(), 500, 0xEE);
  model::CardRecord longer;
  EXPECT_FALSE(storage::DecodeRecord(bytes, longer));
  EXPECT_TRUE(SameRecord(longer, sample));
}

TEST(RecordForm, OutOfRangeFieldsAndShortInputsAreRefusedNamingTheField) {
  struct Case {
    size_t offset;
    std::vector<uint8_t> value;
    const char* message;
  };
  const Case cases[] = {
      {1024, {0xFF, 0xFF}, "Datei abgelehnt: Bitanzahl -1 nicht in 0..1024"},
      {1024, {0x01, 0x04}, "Datei abgelehnt: Bitanzahl 1025 nicht in 0..1024"},
      {1030, {0x03, 0x00}, "Datei abgelehnt: Bits pro Zeichen 3 nicht in 4..9"},
      {1030, {0x0A, 0x00}, "Datei abgelehnt: Bits pro Zeichen 10 nicht in 4..9"},
      {1032, {81}, "Datei abgelehnt: Kommentarlänge 81 nicht in 0..80"},
  };
  const model::CardRecord sample = SampleRecord();
  for (const Case& c : cases) {
    // Just the field at c.offset departs from a default record, which ties each message to one
    // cause. Values are low byte first: 01 04 is 0x0401, or 1025.
    auto bytes = Stored(model::CardRecord{});
    std::copy(c.value.begin(), c.value.end(), bytes.begin() + static_cast<long>(c.offset));
    // The target starts out filled, so a decoder that copied some fields before finding the bad
    // one would be caught below.
    model::CardRecord target = sample;
    auto refused = storage::DecodeRecord(bytes, target);
    ASSERT_TRUE(refused) << c.message;
    EXPECT_EQ(*refused, kit::Cp437FromUtf8(c.message));
    EXPECT_TRUE(SameRecord(target, sample));
  }
  // The limits themselves are fine.
  model::CardRecord edge;
  edge.bitCount = 1024;
  edge.bitsPerChar = 9;
  edge.comment = std::string(80, 'k');
  model::CardRecord target;
  EXPECT_FALSE(storage::DecodeRecord(Stored(edge), target));
  EXPECT_TRUE(SameRecord(target, edge));

  auto bytes = Stored(sample);
  // One missing byte is enough for a refusal, even though it is unused space behind the
  // 11-character comment.
  bytes.pop_back();
  model::CardRecord untouched = sample;
  EXPECT_TRUE(storage::DecodeRecord(bytes, untouched));
  EXPECT_TRUE(SameRecord(untouched, sample));
}

TEST(SaveAndLoad, SaveThenLoadIntoAnotherBufferAndTheNameCarriesOver) {
  AnalyzerRig rig;
  app::StartUp(rig.session, rig.io);
  rig.session.bank[0] = SampleRecord();
  rig.terminal.Type("s\r");  // "CARD.DAT" as offered
  Drive(rig);
  EXPECT_EQ(FileBytes("CARD.DAT"), Stored(SampleRecord()));
  EXPECT_EQ(rig.session.recordFile.text, "CARD.DAT");

  // Loading into buffer 1 matters because buffer 0 already holds the sample and would match
  // without any load.
  rig.terminal.Type("1l\r");  // buffer 1; the picker starts on the only file
  Drive(rig);
  EXPECT_EQ(rig.session.currentBuffer, 1);
  EXPECT_TRUE(SameRecord(rig.session.bank[1], SampleRecord()));
  const std::string path = (rig.dir.path() / "CARD.DAT").string();
  EXPECT_EQ(rig.session.recordFile.text, path);

  rig.terminal.Type("s\x1b");  // the save editor offers the loaded file's path
  Drive(rig);
  // The label "Datei schreiben: " is 17 characters long, and the path follows it directly.
  EXPECT_EQ(rig.screen.RowText(2).substr(1, 17 + path.size()), "Datei schreiben: " + path);
  EXPECT_EQ(rig.session.recordFile.text, path);
}

TEST(SaveAndLoad, ALoadedPathTooLongForTheFieldIsOfferedFromTheCurrentDirectory) {
  AnalyzerRig rig;
  app::StartUp(rig.session, rig.io);
  const fs::path sub = rig.dir.path() / "long-directory-name-number-one";
  fs::create_directory(sub);
  WriteBytes(sub / "CARD.DAT", Stored(SampleRecord()));
  // Checks the precondition: if the absolute path fitted into 60 characters, the shortening would
  // not be exercised. The relative form has 39 characters and fits.
  ASSERT_GT((sub / "CARD.DAT").string().size(), 60u);
  rig.terminal.Type("l");
  rig.terminal.Extended(key::kHome);  // "../", then the directory
  rig.terminal.Extended(key::kDown);
  rig.terminal.Type("\r\r");            // into it, and its file
  rig.terminal.Type("s\r");
  Drive(rig);
  EXPECT_TRUE(SameRecord(rig.session.current(), SampleRecord()));
  // Cut to 60 characters the absolute path would name another file.
  EXPECT_EQ(rig.session.recordFile.text, "long-directory-name-number-one/CARD.DAT");
  // Still a single entry, so the save replaced the loaded file and did not create a second one
  // under another name.
  EXPECT_EQ(std::distance(fs::directory_iterator(sub), fs::directory_iterator()), 1);
}

// The field cannot show these names faithfully, so the text it offers would not lead back to the
// file. Accepting the offer unedited therefore has to mean the path that was loaded, not the
// displayed text.
TEST(SaveAndLoad, AcceptingTheOfferedNameSavesToTheLoadedFileWhateverItsName) {
  struct Case {
    std::string directory;
    std::string file;
  };
  const Case cases[] = {
      {"Łódź", "€uro.DAT"},                   // outside the code page
      {"Łódź", "\xFF\xFEK.DAT"},              // not UTF-8
      {std::string(70, 'n'), "CARD.DAT"},     // too long for the field even relative
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    AnalyzerRig rig;
    app::StartUp(rig.session, rig.io);
    fs::create_directory(c.directory);
    const fs::path loaded = rig.dir.path() / c.directory / c.file;
    WriteBytes(loaded, Stored(SampleRecord()));
    rig.terminal.Type("l");
    rig.terminal.Extended(key::kEnd);  // the directory, after "../"
    rig.terminal.Type("\r\r");         // into it, and its file
    Drive(rig);
    ASSERT_TRUE(SameRecord(rig.session.current(), SampleRecord()));

    // Makes the record differ from the file on disk, so equal bytes afterwards prove that the save
    // reached that file.
    rig.session.current().bitCount = 5;
    rig.terminal.Type("s\r");
    Drive(rig);
    EXPECT_EQ(FileBytes(loaded), Stored(rig.session.current()));
    // A save under a converted or shortened name would leave an additional entry, either next to
    // the loaded file or in the working directory, which the next count covers.
    EXPECT_EQ(std::distance(fs::directory_iterator(loaded.parent_path()), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(rig.dir.path()), fs::directory_iterator()), 2);  // VORNIK.INI too
  }
}

TEST(SaveAndLoad, AnEditedNameIsConvertedFromTheEditorsText) {
  AnalyzerRig rig;
  app::StartUp(rig.session, rig.io);
  // The editor works in CP437, where Ä is the single byte 0x8E. The file name on disk is UTF-8,
  // while recordFile keeps the text as edited.
  rig.terminal.Type("s\x8E" "RGER.DAT\r");  // "ÄRGER.DAT" as typed
  Drive(rig);
  EXPECT_TRUE(fs::exists("ÄRGER.DAT"));
  EXPECT_EQ(rig.session.recordFile.text, "\x8ERGER.DAT");
}

TEST(SaveAndLoad, TypedNamesKeepTheirCaseAndAnEmptyNameWritesNothing) {
  AnalyzerRig rig;
  app::StartUp(rig.session, rig.io);
  // The first typed character replaces the offered name, so nothing has to be cleared beforehand.
  rig.terminal.Type("smein.dat\r");
  Drive(rig);
  EXPECT_TRUE(fs::exists("mein.dat"));
  EXPECT_FALSE(fs::exists("MEIN.DAT"));

  rig.terminal.Type("s");
  // Ctrl-Y empties the field. Enter alone would accept the offered name and write a file.
  rig.terminal.Key(key::kCtrlY);
  rig.terminal.Type("\r");
  Drive(rig);
  EXPECT_EQ(rig.session.recordFile.text, "");
  EXPECT_EQ(std::distance(fs::directory_iterator(rig.dir.path()), fs::directory_iterator()), 2);  // VORNIK.INI, mein.dat
}

TEST(SaveAndLoad, EscInThePickerEmptiesTheNameAndKeepsTheRecord) {
  AnalyzerRig rig;
  app::StartUp(rig.session, rig.io);
  WriteBytes("CARD.DAT", Stored(SampleRecord()));
  rig.terminal.Type("l\x1b");
  Drive(rig);
  EXPECT_EQ(rig.session.recordFile.text, "");
  // 250 is the bit count of a new record; the sample in the file has 777, so nothing was loaded.
  EXPECT_EQ(rig.session.current().bitCount, 250);
}

TEST(SaveAndLoad, ShortAndOutOfRangeFilesAreReportedAndTheRecordStays) {
  struct Case {
    std::vector<uint8_t> content;
    const char* message;
  };
  auto wide = Stored(model::CardRecord{});
  // 2000 is 0x07D0, stored as D0 07. The file has the full length, so the range check has to
  // refuse it, not the length check.
  wide[1024] = 0xD0;  // 2000
  wide[1025] = 0x07;
  const Case cases[] = {
      {std::vector<uint8_t>(100, 1), "Datei zu kurz: kein Karten-Datensatz (1113 Bytes)"},
      {{}, "Datei zu kurz: kein Karten-Datensatz (1113 Bytes)"},
      {wide, "Datei abgelehnt: Bitanzahl 2000 nicht in 0..1024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    AnalyzerRig rig;
    app::StartUp(rig.session, rig.io);
    rig.session.bank[0] = SampleRecord();
    WriteBytes("BAD.DAT", c.content);
    rig.terminal.Type("l\rx");  // the key after the message acknowledges it
    EXPECT_EQ(app::MainLoopPass(rig.session, rig.io), 'x');
    EXPECT_EQ(Prompt(rig, c.message), kit::Cp437FromUtf8(c.message));
    EXPECT_TRUE(SameRecord(rig.session.bank[0], SampleRecord()));
    // The message took exactly one key. Had it taken none, the x would still be queued for the
    // next pass.
    EXPECT_TRUE(rig.terminal.ScriptEmpty());
  }
}

TEST(SaveAndLoad, ASaveThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
  AnalyzerRig rig;
  app::StartUp(rig.session, rig.io);
  // A regular file used as a directory makes the system report a wrong path component, a different
  // error from the missing directory tried next, and the two have different messages.
  std::ofstream("plain") << "a regular file, no directory";
  rig.terminal.Type("s");
  rig.terminal.Key(key::kCtrlY);
  rig.terminal.Type("plain/card.dat\rq");
  // Acknowledged with "q": the loop ends after this pass.
  EXPECT_EQ(app::MainLoopPass(rig.session, rig.io), 'q');
  EXPECT_EQ(Prompt(rig, "Datei nicht geschrieben: Pfad nicht gefunden"), "Datei nicht geschrieben: Pfad nicht gefunden");

  rig.terminal.Type("s");
  rig.terminal.Key(key::kCtrlY);
  rig.terminal.Type("missing/card.dat\rx");
  app::MainLoopPass(rig.session, rig.io);
  EXPECT_EQ(Prompt(rig, "Datei nicht geschrieben: Datei nicht gefunden"), "Datei nicht geschrieben: Datei nicht gefunden");

  // The directory is there but takes no new files: not "not found".
  rig.terminal.Type("s");
  rig.terminal.Key(key::kCtrlY);
  // The proc filesystem accepts no new files, not even from root, so the outcome does not depend
  // on the user running the tests.
  rig.terminal.Type("/proc/x.dat\rx");
  app::MainLoopPass(rig.session, rig.io);
  const char* noNewFiles = "Datei nicht geschrieben: hier lassen sich keine Dateien anlegen";
  EXPECT_EQ(Prompt(rig, noNewFiles), kit::Cp437FromUtf8(noNewFiles));
}

// A file-size limit makes every write past 100 bytes fail, for root too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, so this has to come before the limit is
    // lowered.
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    // Lowers just the soft limit. The hard limit stays, so the destructor can raise the soft one
    // again without special rights.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    // The limit goes back first: restoring the handler earlier would leave a moment in which an
    // oversized write could end the process.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t previousHandler_;
};

TEST(SaveAndLoad, AFailedSaveLeavesTheExistingFileIntact) {
  AnalyzerRig rig;
  app::StartUp(rig.session, rig.io);
  // The filler differs from anything the current record encodes to, so a partial or complete
  // overwrite would show.
  const std::vector<uint8_t> old(1113, 0xAA);
  WriteBytes("CARD.DAT", old);
  rig.terminal.Type("s\rx");
  {
    // The limit applies to the whole process, so its scope holds the one pass that saves and ends
    // before the checks below.
    FileSizeLimit limit(100);
    app::MainLoopPass(rig.session, rig.io);
  }
  EXPECT_EQ(FileBytes("CARD.DAT"), old);
  const char* message = "Datei nicht geschrieben: Schreibfehler, Datenträger voll?";
  EXPECT_EQ(Prompt(rig, message), kit::Cp437FromUtf8(message));
  // CARD.DAT and the settings file are the two entries; a partly written temporary file would be a
  // third.
  EXPECT_EQ(std::distance(fs::directory_iterator(rig.dir.path()), fs::directory_iterator()), 2);  // no leftovers
}

}  // namespace
