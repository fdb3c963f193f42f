// SPDX-License-Identifier: MIT
#include "package/package.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pkg/package_writer.h"
#include "platform/program.h"
#include "support/bytes.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Test payload that depends on position. Since i * 7 repeats every 256 bytes, the i >> 8 term
// shifts each block: with seed 0, byte 0 is 0 but byte 256 is 1, so data read from the wrong block
// does not match. Different seeds tell entries apart.
Bytes Pattern(size_t size, uint8_t seed = 0) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed + (i >> 8));
  return bytes;
}

using korvane_test::PutU32At;
using korvane_test::U32At;

// Where the fields of an encoded package lie, for tests that damage them.
struct Layout {
  size_t countField;
  // Both lists count from 0 in directory order, while the package numbers its entries from 1:
  // element 1 here belongs to entry 2.
  std::vector<size_t> nameLengthFields;
  std::vector<size_t> recordOffsetFields;
};

// Walks the directory of an undamaged package; a changed count or name length would lead it
// astray. The fixed part is version (4 bytes), text length (4), the text and a 10-byte field,
// hence 18 plus the text. Each directory entry is a name length, the name and a record offset.
// With no header text the count lies at 18 and the first name length at 22; a one-letter name puts
// its record offset at 27 and the next name length at 31.
Layout LayoutOf(const Bytes& bytes) {
  Layout layout;
  const size_t textLength = U32At(bytes, 4);
  layout.countField = 18 + textLength;
  size_t at = layout.countField + 4;
  for (uint32_t i = 0; i < U32At(bytes, layout.countField); ++i) {
    layout.nameLengthFields.push_back(at);
    at += 4 + U32At(bytes, at);
    layout.recordOffsetFields.push_back(at);
    at += 4;
  }
  return layout;
}

class PackageFile : public testing::Test {
 protected:
  void SetUp() override { path_ = (folder_ / "Data.pkg").string(); }
  // Closes the file before the temporary folder goes away with the fixture. The package path is
  // shared by the whole program, so it is reset lest a later test inherit it.
  void TearDown() override {
    ClosePackage(&package_);
    SetPackagePath("");
  }

  // Replaces the whole file. The stream closes on return, so the bytes are written out before a
  // test opens the package.
  void Write(const Bytes& bytes) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  void Open(const std::vector<pkg::PackageEntry>& entries,
            const pkg::PackageOptions& options = {}) {
    // The encoded bytes are kept so that tests can look up record offsets or make a damaged copy.
    bytes_ = pkg::EncodePackage(entries, options);
    Write(bytes_);
    ASSERT_EQ(OpenPackageWithReason(&package_, path_), "");
  }
  // Reads on from the entry's current position, not from its start, and shrinks the result to what
  // was delivered. With an item size of 1 the returned item count is also the byte count.
  Bytes ReadAll(uint32_t entry, uint32_t count) {
    Bytes out(count);
    out.resize(ReadEntry(&package_, out.data(), 1, count, entry));
    return out;
  }

  korvane_test::TempFolder temp_;
  // Initialised from temp_, so it must stay declared after it.
  const fs::path folder_ = temp_.Path();
  std::string path_;
  Bytes bytes_;
  Package package_;
};

TEST_F(PackageFile, AnEmptyDirectoryFindsNothing) {
  Open({});
  EXPECT_EQ(package_.entryCount, 0);
  EXPECT_NE(package_.file, nullptr);
  // Index 0 means "not found"; entries are numbered from 1.
  EXPECT_EQ(FindEntry(&package_, "C2.WAV"), 0u);
  EXPECT_EQ(FindEntry(&package_, ""), 0u);
}

TEST_F(PackageFile, KeepsCopiesOfTheHeader) {
  pkg::PackageOptions options;
  options.headerText = "any text at all";
  // These ten bytes fill the field in the file, which leaves no room there for a terminator. The
  // copy in the package must have one, or the string comparison below would run on.
  options.headerField = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  Open({{"A", {1}}}, options);
  EXPECT_STREQ(package_.headerText.get(), "any text at all");
  EXPECT_STREQ(package_.headerField, "0123456789");
}

struct LookupCase {
  const char* name;
  uint32_t entry;
};

TEST_F(PackageFile, FindsNamesWithoutRegardToAsciiCase) {
  Open({{"C2.WAV", {1}},
        {"Small Crowd Cheer.wav", {2}},
        {"c2.wav", {3}},  // the same name again: the first is always found
        {"\xC4pfel", {4}},
        {"Sky.jpg", {5}}});
  // Entries 1 and 3 differ only in case, so both spellings give 1. The bytes C4 and E4 differ by
  // the same bit as an ASCII letter's two cases, so folding by that bit alone would wrongly match
  // them. The shortened and lengthened names rule out a comparison by prefix.
  const LookupCase cases[] = {
      {"c2.wav", 1},   {"C2.WAV", 1},   {"small crowd CHEER.WAV", 2},
      {"\xC4pfel", 4}, {"\xE4pfel", 0},  // only ASCII letters fold
      {"C2.WA", 0},    {"C2.WAVX", 0},  {"SKY.JPG", 5},
      {"", 0},
  };
  for (const LookupCase& c : cases) EXPECT_EQ(FindEntry(&package_, c.name), c.entry) << c.name;
}

struct FormCase {
  size_t size;
  bool longFormAlways;
  uint32_t headerSize;  // bytes between the record offset and the payload
};

TEST_F(PackageFile, ShortAndLongRecordsReadBackExactly) {
  // The sizes sit on both sides of the switch between the forms: 65534 still has the 4-byte
  // header, while 65535 takes the 8-byte one although it would fit in sixteen bits. The last case
  // forces the long form on a small entry.
  const FormCase cases[] = {
      {0, false, 4},     {30, false, 4},    {65534, false, 4},
      {65535, false, 8}, {70000, false, 8}, {30, true, 8},
  };
  for (const FormCase& c : cases) {
    pkg::PackageOptions options;
    options.longFormAlways = c.longFormAlways;
    const Bytes payload = Pattern(c.size, 3);
    Open({{"first", Pattern(5)}, {"entry", payload}}, options);
    // Element 1 is the second entry; the one before it keeps the tested record from being the
    // first in the file.
    const uint32_t record = U32At(bytes_, LayoutOf(bytes_).recordOffsetFields[1]);

    const uint32_t entry = FindEntry(&package_, "ENTRY");
    ASSERT_EQ(entry, 2u);
    EXPECT_EQ(package_.entryStart[entry], record + c.headerSize) << c.size;
    EXPECT_EQ(package_.entryLength[entry], c.size);
    // Asks for ten bytes more than the entry holds, so an equal result also shows that the read
    // stopped at its end.
    EXPECT_EQ(ReadAll(entry, static_cast<uint32_t>(c.size) + 10), payload) << c.size;
    EXPECT_EQ(EntryAtEnd(&package_, entry), 1);
    ClosePackage(&package_);
  }
}

TEST_F(PackageFile, ReadsStopAtTheEndOfTheEntry) {
  const Bytes payload = Pattern(100);
  Open({{"clip", payload}, {"next", Pattern(50, 9)}});
  Bytes head = ReadAll(1, 70);
  EXPECT_EQ(head, Bytes(payload.begin(), payload.begin() + 70));
  EXPECT_EQ(EntryAtEnd(&package_, 1), 0);

  // The filler shows how far the read wrote. After 70 of 100 bytes a request for 100 delivers 30,
  // so rest[30] must still hold 0xEE.
  uint8_t rest[100];
  std::memset(rest, 0xEE, sizeof rest);
  EXPECT_EQ(ReadEntry(&package_, rest, 1, 100, 1), 30u);
  EXPECT_EQ(Bytes(rest, rest + 30), Bytes(payload.begin() + 70, payload.end()));
  EXPECT_EQ(rest[30], 0xEE) << "nothing of the next entry is read";
  EXPECT_EQ(EntryAtEnd(&package_, 1), 1);
  EXPECT_EQ(ReadEntry(&package_, rest, 1, 100, 1), 0u);
}

TEST_F(PackageFile, EntriesKeepTheirOwnPositions) {
  const Bytes one = Pattern(64, 1);
  const Bytes two = Pattern(64, 2);
  Open({{"one", one}, {"two", two}});
  Bytes a = ReadAll(1, 10);
  Bytes b = ReadAll(2, 20);
  // Entry 1 goes on at byte 10 although entry 2 was read in between: the position belongs to the
  // entry, not to the shared file.
  Bytes c = ReadAll(1, 10);
  EXPECT_EQ(a, Bytes(one.begin(), one.begin() + 10));
  EXPECT_EQ(b, Bytes(two.begin(), two.begin() + 20));
  EXPECT_EQ(c, Bytes(one.begin() + 10, one.begin() + 20));
  // A lookup rewinds a half-read entry.
  EXPECT_EQ(FindEntry(&package_, "one"), 1u);
  EXPECT_EQ(package_.entryPosition[1], 0u);
  EXPECT_EQ(ReadAll(1, 10), a);
}

struct SeekCase {
  const char* what;
  uint32_t startAt;  // position before the seek
  int32_t offset;
  // 0 counts from the start, 1 from the current position and 2 from the end.
  int32_t origin;
  int32_t result;
  uint32_t position;  // afterwards
};

TEST_F(PackageFile, SeeksFromEachOrigin) {
  const Bytes payload = Pattern(40);
  Open({{"clip", payload}});
  // The entry has 40 bytes, so 10 from the end gives 50, and a seek there still succeeds.
  // Positions are unsigned: -1 from the start also succeeds and becomes 0xFFFFFFFF. An unknown
  // origin returns -1 and leaves the position alone.
  const SeekCase cases[] = {
      {"from the start", 5, 16, 0, 0, 16},
      {"from the position", 10, 16, 1, 0, 26},
      {"back from the position", 10, -4, 1, 0, 6},
      {"to the end", 0, 0, 2, 0, 40},
      {"back from the end", 0, -4, 2, 0, 36},
      {"past the end", 0, 10, 2, 0, 50},
      {"wrapping below zero", 0, -1, 0, 0, 0xFFFFFFFFu},
      {"unknown origin", 7, 3, 3, -1, 7},
      {"negative origin", 7, 3, -1, -1, 7},
  };
  for (const SeekCase& c : cases) {
    // Set directly, so that no case depends on where the one before it stopped.
    package_.entryPosition[1] = c.startAt;
    EXPECT_EQ(SeekEntry(&package_, 1, c.offset, c.origin), c.result) << c.what;
    EXPECT_EQ(package_.entryPosition[1], c.position) << c.what;
    const Bytes read = ReadAll(1, 100);
    // The wrapped position is far above 40 and so takes the other branch, where nothing is read
    // and the entry counts as ended.
    if (c.position < payload.size()) {
      EXPECT_EQ(read, Bytes(payload.begin() + c.position, payload.end())) << c.what;
    } else {
      EXPECT_TRUE(read.empty()) << c.what;
      EXPECT_EQ(EntryAtEnd(&package_, 1), 1) << c.what;
    }
  }
}

TEST_F(PackageFile, IndicesWithoutAnEntryTouchNothing) {
  Open({{"clip", Pattern(8)}});
  // 0 is the "not found" index and 2 is the first one past the single entry.
  for (uint32_t entry : {0u, 2u, 99u, 100u, 0xFFFFFFFFu}) {
    uint8_t byte = 0x5A;
    EXPECT_EQ(ReadEntry(&package_, &byte, 1, 1, entry), 0u) << entry;
    EXPECT_EQ(byte, 0x5A);
    EXPECT_EQ(SeekEntry(&package_, entry, 0, 0), -1) << entry;
    // An index without an entry is not "at end", so a loop that waited for the end of entry 0
    // would never finish.
    EXPECT_EQ(EntryAtEnd(&package_, entry), 0) << entry;
  }
}

TEST_F(PackageFile, AnUnknownRecordTagGivesAnEmptyEntry) {
  Open({{"odd", Pattern(8)}, {"fine", Pattern(4)}});
  Bytes damaged = bytes_;
  const uint32_t record = U32At(damaged, LayoutOf(damaged).recordOffsetFields[0]);
  // A record's first byte is its tag. The directory is untouched, so the package still opens and
  // the name is still found.
  damaged[record] = 9;
  ClosePackage(&package_);
  Write(damaged);
  ASSERT_EQ(OpenPackageWithReason(&package_, path_), "");
  EXPECT_EQ(FindEntry(&package_, "odd"), 1u);
  // With an unknown tag no header is skipped: the start stays at the record itself and the length
  // is 0.
  EXPECT_EQ(package_.entryStart[1], record);
  EXPECT_EQ(package_.entryLength[1], 0u);
  EXPECT_EQ(EntryAtEnd(&package_, 1), 1);
  EXPECT_EQ(ReadAll(2, 10), Pattern(4));
}

TEST_F(PackageFile, ClosingForgetsEveryName) {
  Open({{"a", {1}}, {"b", {2}}});
  ClosePackage(&package_);
  EXPECT_EQ(package_.file, nullptr);
  EXPECT_EQ(package_.headerText, nullptr);
  // The count outlives the close while the names and the file do not, so a count above zero does
  // not mean an open package.
  EXPECT_EQ(package_.entryCount, 2);
  EXPECT_EQ(package_.entryNames[1], nullptr);
  EXPECT_EQ(FindEntry(&package_, "a"), 0u);
  EXPECT_EQ(ReadAll(1, 1), Bytes{});
}

// What a refused open must leave behind. It is stricter than the state after a close, where the
// entry count stays. All name slots are checked, so names read before the fault was met must be
// gone as well.
void ExpectEmptyRecord(const Package& package, const std::string& what) {
  EXPECT_EQ(package.entryCount, 0) << what;
  EXPECT_EQ(package.file, nullptr) << what;
  EXPECT_EQ(package.headerText, nullptr) << what;
  for (const auto& name : package.entryNames) EXPECT_EQ(name, nullptr) << what;
}

TEST_F(PackageFile, AMissingFileLeavesTheRecordEmpty) {
  EXPECT_NE(OpenPackageWithReason(&package_, (folder_ / "absent.pkg").string()), "");
  ExpectEmptyRecord(package_, "missing");
  EXPECT_EQ(FindEntry(&package_, "C2.WAV"), 0u);
}

TEST_F(PackageFile, EveryTruncationIsRefusedWhole) {
  const Bytes whole =
      pkg::EncodePackage({{"C2.WAV", Pattern(20)}, {"empty", {}}, {"long", Pattern(70000)}});
  // Cuts at each byte through the first 200, where the header and directory begin, then in steps
  // of 997 to get through the 70000-byte payload quickly.
  for (size_t cut = 0; cut < whole.size(); cut += (cut < 200 ? 1 : 997)) {
    Write(Bytes(whole.begin(), whole.begin() + cut));
    EXPECT_NE(OpenPackageWithReason(&package_, path_), "") << "cut at " << cut;
    ExpectEmptyRecord(package_, "cut at " + std::to_string(cut));
  }
  // The wide steps may miss the last byte, so the file that is short by just one is tried
  // separately.
  Write(Bytes(whole.begin(), whole.end() - 1));
  EXPECT_NE(OpenPackageWithReason(&package_, path_), "");
}

struct DamageCase {
  const char* what;
  bool longRecords;
  // A plain function pointer, so the lambdas in the table cannot capture anything; all they need
  // comes in as arguments.
  void (*damage)(Bytes& bytes, const Layout& layout);
};

TEST_F(PackageFile, DamagedDirectoriesAreRefusedWhole) {
  const DamageCase cases[] = {
      {"version 2", false, [](Bytes& b, const Layout&) { PutU32At(b, 0, 2); }},
      {"header text longer than the file", false,
       [](Bytes& b, const Layout&) { PutU32At(b, 4, 1u << 31); }},
      {"count 100", false, [](Bytes& b, const Layout& l) { PutU32At(b, l.countField, 100); }},
      {"count -1", false,
       [](Bytes& b, const Layout& l) { PutU32At(b, l.countField, 0xFFFFFFFFu); }},
      {"count 3 of 2", false, [](Bytes& b, const Layout& l) { PutU32At(b, l.countField, 3); }},
      {"name length 2^31", false,
       [](Bytes& b, const Layout& l) { PutU32At(b, l.nameLengthFields[1], 1u << 31); }},
      {"name length 260", false,
       [](Bytes& b, const Layout& l) { PutU32At(b, l.nameLengthFields[0], 260); }},
      {"record offset past the end", false,
       [](Bytes& b, const Layout& l) {
         // The directory itself stays readable here; it is the record it points to that lies
         // outside the file.
         PutU32At(b, l.recordOffsetFields[1], static_cast<uint32_t>(b.size()) + 10);
       }},
      {"record offset 2^32 - 1", false,
       [](Bytes& b, const Layout& l) { PutU32At(b, l.recordOffsetFields[0], 0xFFFFFFFFu); }},
      {"record offset at the last byte", false,
       [](Bytes& b, const Layout& l) {
         // The tag byte can still be read at this offset, but the length that should follow it
         // cannot.
         PutU32At(b, l.recordOffsetFields[1], static_cast<uint32_t>(b.size()) - 1);
       }},
      {"short length past the end", false,
       [](Bytes& b, const Layout& l) { b[U32At(b, l.recordOffsetFields[0]) + 2] = 0xF0; }},
      {"long length past the end", true,
       [](Bytes& b, const Layout& l) {
         // The long form keeps its 32-bit length 4 bytes into the record. Added to the payload's
         // start in 32 bits, this value would wrap round to a small number and seem to fit.
         PutU32At(b, U32At(b, l.recordOffsetFields[1]) + 4, 0xFFFFFFF0u);
       }},
  };
  for (const DamageCase& c : cases) {
    pkg::PackageOptions options;
    options.longFormAlways = c.longRecords;
    Bytes bytes = pkg::EncodePackage({{"a", Pattern(10)}, {"b", Pattern(12)}}, options);
    // The layout is worked out before the damage is done, so the offsets come from the intact
    // bytes.
    c.damage(bytes, LayoutOf(bytes));
    Write(bytes);
    EXPECT_NE(OpenPackageWithReason(&package_, path_), "") << c.what;
    ExpectEmptyRecord(package_, c.what);
  }
}

TEST_F(PackageFile, OpenPackageReadsTheFileSetByTheDataOption) {
  Write(pkg::EncodePackage({{"Sky.jpg", Pattern(3)}}));
  // The path must be set before OpenPackage, which is given none itself. The lookup below then
  // shows that this file was opened.
  SetPackagePath(path_);
  EXPECT_EQ(PackagePath(), path_);
  OpenPackage(&package_);
  EXPECT_EQ(FindEntry(&package_, "sky.JPG"), 1u);
}

TEST(PackagePath, DefaultsToDataPkgBesideTheProgram) {
  SetPackagePath("");
  const std::string folder = platform::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // The program's folder must end in a separator, because the file name is appended directly.
  EXPECT_EQ(PackagePath(), folder + "Data.pkg");
  // A reverse search from position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(platform::ProgramPath().rfind(folder, 0), 0u);
  EXPECT_EQ(fs::path(platform::ProgramPath()).stem(), "test_package");
}

// An installed game: the program in games/, its data in share/games/korvane/ beside it.
class PackageSearch : public testing::Test {
 protected:
  void SetUp() override {
    // With an empty root the folders below would be created in the working directory, so the test
    // stops here instead.
    ASSERT_FALSE(temp_.Path().empty());
    fs::create_directories(root_ / "games");
    fs::create_directories(root_ / "share/games/korvane");
  }
  // The content is no real package: the search goes by the file being there, not by what it holds.
  void Put(const fs::path& path) { std::ofstream(path) << "package"; }
  // Ends in a slash because the expected paths append the file name to it.
  std::string Program() const { return (root_ / "games").string() + "/"; }
  korvane_test::TempFolder temp_;
  fs::path root_ = temp_.Path();
};

TEST_F(PackageSearch, ThePackageBesideTheProgramComesFirst) {
  Put(root_ / "games/Data.pkg");
  Put(root_ / "share/games/korvane/Data.pkg");
  // Both places hold a package here, so the result shows the order of the search.
  EXPECT_EQ(FindPackage(Program(), "../share/games/korvane"), Program() + "Data.pkg");
}

TEST_F(PackageSearch, WithoutOneBesideItTheDataFolderIsTakenFromTheProgramsFolder) {
  Put(root_ / "share/games/korvane/Data.pkg");
  // The path is made plain (in the system's own separators), as the message about a damaged
  // package names it.
  EXPECT_EQ(FindPackage(Program(), "../share/games/korvane"),
            (root_ / "share/games/korvane/Data.pkg").lexically_normal().string());
}

TEST_F(PackageSearch, AnAbsoluteDataFolderIsTakenAsItIs) {
  Put(root_ / "share/games/korvane/Data.pkg");
  const std::string folder = (root_ / "share/games/korvane").string();
  EXPECT_EQ(FindPackage(Program(), folder),
            (fs::path(folder) / "Data.pkg").lexically_normal().string());
}

// With no package anywhere, the one beside the program is named; so is it when the data folder
// holds a folder of that name rather than a file.
TEST_F(PackageSearch, WhenNeitherHoldsAPackageTheOneBesideTheProgramIsNamed) {
  EXPECT_EQ(FindPackage(Program(), "../share/games/korvane"), Program() + "Data.pkg");
  EXPECT_EQ(FindPackage(Program(), ""), Program() + "Data.pkg");
  // A folder with the package's name exists but cannot be read as a package, so existence alone
  // must not be enough.
  fs::create_directories(root_ / "share/games/korvane/Data.pkg");
  EXPECT_EQ(FindPackage(Program(), "../share/games/korvane"), Program() + "Data.pkg");
}

// Folders named in other alphabets, as a player's account or a folder of downloads may be: the
// path goes from the program's folder to the file as UTF-8, unchanged.
TEST_F(PackageSearch, FoldersNamedInAnyAlphabetAreFound) {
  const char8_t* const names[] = {u8"Jos\u00e9", u8"Spiel \u00fc", u8"\u0418\u0433\u0440\u0430",
                                  u8"\u904a\u6232", u8"Games \U0001F3AE"};
  for (const char8_t* name : names) {
    // Built from char8_t, the path is taken as UTF-8 on every system; a plain char string would be
    // read in the system's own encoding.
    const fs::path root = root_ / fs::path(std::u8string(name));
    fs::create_directories(root / "games");
    fs::create_directories(root / "share/games/korvane");
    Put(root / "share/games/korvane/Data.pkg");
    const std::u8string program = (root / "games").u8string() + u8"/";
    const std::string found =
        FindPackage(std::string(program.begin(), program.end()), "../share/games/korvane");
    const std::u8string expected =
        (root / "share/games/korvane/Data.pkg").lexically_normal().u8string();
    EXPECT_EQ(found, std::string(expected.begin(), expected.end()));
    // Turns the result back into a path as UTF-8, which shows that it leads to the real file and
    // not just to matching text.
    EXPECT_TRUE(fs::is_regular_file(fs::path(std::u8string(found.begin(), found.end()))));
  }
}

// Records may lie anywhere a 32-bit offset reaches, past 2 GiB too (a sparse file here).
TEST_F(PackageFile, ARecordPast2GiBIsRead) {
  // 2147487744, which is above the largest signed 32-bit value but still fits in the directory's
  // unsigned offset.
  constexpr uint64_t kFar = (uint64_t{1} << 31) + 4096;
  Bytes head = {1, 0, 0, 0, 0, 0, 0, 0};  // version 1, no header text
  head.resize(head.size() + 10, '0');     // the header field
  const std::string name = "far.bin";
  // Appends the entry count 1 and then the name length 7, each as four bytes with the lowest
  // first: 7 becomes 7, 0, 0, 0.
  for (uint32_t v : {1u, uint32_t(name.size())}) {
    for (int b = 0; b < 4; ++b) head.push_back(uint8_t(v >> (8 * b)));
  }
  head.insert(head.end(), name.begin(), name.end());
  for (int b = 0; b < 4; ++b) head.push_back(uint8_t(kFar >> (8 * b)));
  {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
    // Seeking past the end before writing leaves a gap that reads as zeros, so the 2 GiB need not
    // be written.
    out.seekp(std::streamoff(kFar));
    // A short record: the tag, a zero byte, the length 5 in two bytes with the low one first, then
    // the five payload bytes.
    const char record[] = {EntryRecordTag, 0, 5, 0, 'h', 'e', 'l', 'l', 'o'};
    out.write(record, sizeof record);
    ASSERT_TRUE(out.good());
  }
  ASSERT_EQ(OpenPackageWithReason(&package_, path_), "");
  const uint32_t entry = FindEntry(&package_, "far.bin");
  ASSERT_EQ(entry, 1u);
  EXPECT_EQ(ReadAll(entry, 16), (Bytes{'h', 'e', 'l', 'l', 'o'}));
  // The read above reached the end, so this seek must go back across the 2 GiB mark correctly;
  // from position 1 four bytes remain.
  ASSERT_EQ(SeekEntry(&package_, entry, 1, 0), 0);
  EXPECT_EQ(ReadAll(entry, 16), (Bytes{'e', 'l', 'l', 'o'}));
}

}  // namespace
