// SPDX-License-Identifier: MIT
// korvane-pkg on the files a folder or a package can hold: only regular files are packed and
// each other item is named; names the game could not tell apart, or that would rewrite a
// terminal, are refused or escaped; sizes are judged before anything is read or decoded.
#include <dlfcn.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "pkg/commands.h"
#include "pkg/package_writer.h"
#include "platform/printable.h"
#include "support/files.h"
#include "support/full_disk.h"
#include "support/game_package.h"
#include "support/run_korvane.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using korvane_test::WriteText;
using korvane_test::RunPkg;
using korvane_test::RunResult;

// Straight through the encoder, for entries korvane-pkg would refuse to pack.
void Encode(const std::string& path, const std::vector<pkg::PackageEntry>& entries) {
  const std::vector<uint8_t> bytes = pkg::EncodePackage(entries);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// One "name, tab, size" line per entry. Exit status and error text are dropped, so a list that
// fails shows up as missing lines.
std::vector<std::string> Listed(const std::string& package) {
  return RunPkg({"list", package}).stdoutLines;
}

// A fresh folder for each test, so fixed names such as out.pkg cannot meet those of another test.
class PkgFiles : public testing::Test {
 protected:
  fs::path Path(const std::string& name) const { return fs::path(folder_.Path()) / name; }
  korvane_test::TempFolder folder_;
};

// One regular file among seven items of other kinds. Skipping them is a notice and not an error:
// pack still exits 0.
TEST_F(PkgFiles, PackTakesRegularFilesOnlyAndNamesEverythingElse) {
  const fs::path in = Path("in");
  fs::create_directories(in / "a folder");
  WriteText(in / "kept.txt", "kept");
  WriteText(Path("outside.txt"), "outside");
  // Four links with different targets: a file outside the folder, one inside it, nothing at all,
  // and a process's memory. The target makes no difference to pack, which names them all as
  // symbolic links.
  fs::create_symlink(Path("outside.txt"), in / "to outside");
  fs::create_symlink(in / "kept.txt", in / "to inside");
  fs::create_symlink(in / "gone", in / "dangling");
  fs::create_symlink("/proc/self/mem", in / "to memory");
  // Opening a FIFO for reading waits for a writer, so a pack that opened this one would hang until
  // the run's timeout.
  ASSERT_EQ(::mkfifo((in / "a fifo").c_str(), 0600), 0);
  // A socket bound at its name, as a program in a shared folder might leave one.
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (in / "a socket").string();
  // The path and its terminator must fit for the strcpy below, hence less than and not equal. A
  // long temporary folder name stops the test here.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  const std::string package = Path("out.pkg").string();
  const RunResult run = RunPkg({"pack", in.string(), "-o", package});
  ::close(sock);
  EXPECT_EQ(run.exitStatus, 0);
  // The lines come in byte order of the names, not in the order the items were made above.
  EXPECT_EQ(run.stderrText,
            "korvane-pkg: pack: skipped \"a fifo\": a FIFO\n"
            "korvane-pkg: pack: skipped \"a folder\": a folder\n"
            "korvane-pkg: pack: skipped \"a socket\": a socket\n"
            "korvane-pkg: pack: skipped \"dangling\": a symbolic link\n"
            "korvane-pkg: pack: skipped \"to inside\": a symbolic link\n"
            "korvane-pkg: pack: skipped \"to memory\": a symbolic link\n"
            "korvane-pkg: pack: skipped \"to outside\": a symbolic link\n");
  EXPECT_EQ(Listed(package), std::vector<std::string>{"kept.txt\t4"});
}

TEST_F(PkgFiles, PackRefusesNamesTheGameCannotTellApartOrPrint) {
  const struct {
    const char* what;
    std::vector<std::string> names;
    std::string message;
  } cases[] = {
      {"two names that differ in letter case",
       {"Sky.jpg", "sky.JPG", "z"},
       "korvane-pkg: pack: \"Sky.jpg\" and \"sky.JPG\" differ only in letter case, and the game "
       "would see only the first\n"},
      {"an escape sequence",
       {"a\x1b[2Jb"},
       "korvane-pkg: pack: \"a\\x1B[2Jb\": the name holds a control character\n"},
      {"a newline",
       {"two\nlines"},
       "korvane-pkg: pack: \"two\\x0Alines\": the name holds a control character\n"},
      {"a delete byte",
       {"del\x7f"},
       "korvane-pkg: pack: \"del\\x7F\": the name holds a control character\n"},
      {"a byte that is not UTF-8",
       {"a\xFF"},
       "korvane-pkg: pack: \"a\\xFF\": the name is not valid UTF-8\n"},
      {"a surrogate",
       {"a\xED\xA0\x80"},
       "korvane-pkg: pack: \"a\\xED\\xA0\\x80\": the name is not valid UTF-8\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    korvane_test::TempFolder in;
    for (const std::string& name : c.names) WriteText(fs::path(in.Path()) / name, "x");
    const std::string package = Path("refused.pkg").string();
    const RunResult run = RunPkg({"pack", in.Path(), "-o", package});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.stderrText, c.message);
    EXPECT_FALSE(fs::exists(package));
  }
}

TEST_F(PkgFiles, PackJudgesAFilesSizeBeforeReadingIt) {
  // Sparse: files of gigabytes that take no room. The second is the largest a package of its
  // own would hold without the package's header: that counts too.
  for (const uint64_t size : {5ull << 30, 4'294'967'263ull}) {
    SCOPED_TRACE(size);
    const fs::path in = Path("in");
    fs::remove_all(in);
    fs::create_directories(in);
    WriteText(in / "a", "");
    fs::resize_file(in / "a", size);
    const RunResult run = RunPkg({"pack", in.string(), "-o", Path("big.pkg").string()});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.stderrText, "korvane-pkg: pack: \"a\": the package would pass 4 GB\n");
    EXPECT_LT(run.peakMemoryKb, 64 * 1024);
    EXPECT_FALSE(fs::exists(Path("big.pkg")));
  }
}

// Whatever the size rule lets through, the reader can address: the largest entry it allows
// ends inside the reader's 32-bit offsets, header and directory included.
TEST(PackSizeRule, AllowsExactlyWhatTheReaderCanAddress) {
  constexpr uint64_t kAddressable = 0xFFFFFFFFull;
  uint64_t largest = 0;
  for (uint64_t step = 1ull << 32; step != 0; step /= 2) {
    if (pkg::CheckPlan({{"a", largest + step}}).empty()) largest += step;
  }
  const std::vector<pkg::EntryPlan> plan = {{"a", largest}};
  const uint64_t packageSize =
      pkg::EncodeDirectory(plan).size() + pkg::RecordHead(largest).size() + largest;
  EXPECT_LE(packageSize, kAddressable);
  EXPECT_EQ(packageSize, pkg::kLargestPackage);
  EXPECT_EQ(pkg::CheckPlan({{"a", largest + 1}}), "\"a\": the package would pass 4 GB");
}

// The mount is made by this process, so /proc/self means the test and not korvane-pkg. The bound
// file counts as a regular file, so pack tries to read it instead of skipping it like the link to
// the same path in the first test.
TEST_F(PkgFiles, AFileThatCannotBeReadFailsThePackWithItsReason) {
  const fs::path in = Path("in");
  fs::create_directories(in);
  WriteText(in / "a.txt", "a");
  WriteText(in / "memory", "");
  // A process's memory bound over a regular file: it opens, and a read from its start fails
  // (with EIO while the process lives, ESRCH once it has ended).
  if (::mount("/proc/self/mem", (in / "memory").c_str(), nullptr, MS_BIND, nullptr) != 0) {
    // Binding a mount needs privileges that an ordinary user may lack, so a refusal skips the test
    // instead of failing it.
    GTEST_SKIP() << "cannot bind a file here: " << std::strerror(errno);
  }
  // The mount is undone right after the run, before any expectation, so that the folder can be
  // removed at the end.
  const RunResult run = RunPkg({"pack", in.string(), "-o", Path("out.pkg").string()});
  ::umount2((in / "memory").c_str(), MNT_DETACH);
  EXPECT_EQ(run.exitStatus, 1);
  const std::string prefix = "korvane-pkg: pack: cannot read " + (in / "memory").string() + ": ";
  EXPECT_TRUE(run.stderrText == prefix + "Input/output error\n" ||
              run.stderrText == prefix + "No such process\n")
      << run.stderrText;
  EXPECT_FALSE(fs::exists(Path("out.pkg")));
}

TEST_F(PkgFiles, AFileThatHoldsMoreThanItsSizeFailsThePack) {
  const fs::path in = Path("in");
  fs::create_directories(in);
  WriteText(in / "growing", "");
  // A file whose size says 0 but whose reads go on, as one that grows while it is packed.
  if (::mount("/proc/self/status", (in / "growing").c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "cannot bind a file here: " << std::strerror(errno);
  }
  const RunResult run = RunPkg({"pack", in.string(), "-o", Path("out.pkg").string()});
  ::umount2((in / "growing").c_str(), MNT_DETACH);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.stderrText, "korvane-pkg: pack: \"growing\" changed while it was packed\n");
  EXPECT_FALSE(fs::exists(Path("out.pkg")));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1)
      << "no temporary file is left";
}

TEST_F(PkgFiles, ExtractStopsBeforeWritingAtANameThatDiffersOnlyInCase) {
  const std::string package = Path("case.pkg").string();
  Encode(package, {{"Score.png", {'1'}}, {"SCORE.PNG", {'2'}}});
  const RunResult run = RunPkg({"extract", package, Path("out").string()});
  EXPECT_EQ(run.exitStatus, 1);
  // Entries are numbered from 1 in package order, and the later one of the pair is named first.
  EXPECT_EQ(run.stderrText, "korvane-pkg: " + package +
                                ": entry 2 (\"SCORE.PNG\") and entry 1 (\"Score.png\") differ "
                                "only in letter case, and would be the same file where case is "
                                "ignored; nothing was extracted\n");
  EXPECT_FALSE(fs::exists(Path("out")));
}

// Everything under a folder, as relative path and contents, to show that nothing changed.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string at = entry.path().lexically_relative(root).string();
    files[at] = entry.is_regular_file() ? korvane_test::ReadText(entry.path()) : "(folder)";
  }
  return files;
}

TEST_F(PkgFiles, ExtractJudgesEveryNameUpFrontByThePacksRules) {
  const struct {
    const char* name;
    std::string entry;
    std::string reason;  // after "entry 2 (NAME)"
    bool folderThere;    // the target folder exists beforehand (with a file in it)
  } cases[] = {
      {"256 bytes, past the folder's longest name", std::string(256, 'n'),
       ": the name is 256 bytes long; the folder takes at most 255", false},
      {"259 bytes, the most a package holds", std::string(259, 'n'),
       ": the name is 259 bytes long; the folder takes at most 255", true},
      {"an escape", "title\x1b]0;owned\x07", ": the name holds a control character", false},
      {"a bell", "ring\x07", ": the name holds a control character", true},
      {"a newline", "two\nlines", ": the name holds a control character", false},
      {"a delete", "del\x7f", ": the name holds a control character", false},
      {"a byte that is not UTF-8", "a\xFE", ": the name is not valid UTF-8", false},
      {"an overlong slash", "a\xC0\xAF", ": the name is not valid UTF-8", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path box = Path("box");
    fs::remove_all(box);
    fs::create_directories(box);
    const fs::path out = box / "out";
    if (c.folderThere) WriteText(out / "kept.txt", "kept");
    const auto before = Snapshot(box);
    const std::string package = Path("names.pkg").string();
    Encode(package, {{"fine.txt", {'a'}}, {c.entry, {'b'}}});

    const RunResult run = RunPkg({"extract", package, out.string()});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.stderrText, "korvane-pkg: " + package + ": entry 2 (\"" +
                                  platform::Printable(c.entry) + "\")" + c.reason +
                                  "; nothing was extracted\n");
    EXPECT_EQ(Snapshot(box), before) << "not even the folder is made";
  }
}

// The folder is renamed away and a link to another folder put in its place between two
// entries' renames; renameat is interposed here to do that at the moment it matters.
std::function<void()> betweenRenames;

}  // namespace

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  using Real = int (*)(int, const char*, int, const char*);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "renameat"));
  const int result = real(fromFolder, from, toFolder, to);
  if (betweenRenames) std::exchange(betweenRenames, nullptr)();
  return result;
}

namespace {

// The folder is put in place as one step at the end, so a link put at the target meanwhile is
// replaced, never followed.
TEST_F(PkgFiles, ExtractWritesNothingThroughAFolderSwappedForALink) {
  const std::string package = Path("three.pkg").string();
  Encode(package, {{"a.txt", {'a'}}, {"b.txt", {'b'}}, {"c.txt", {'c'}}});
  const fs::path out = Path("out"), moved = Path("moved"), elsewhere = Path("elsewhere");
  fs::create_directories(out);
  fs::create_directories(elsewhere);
  betweenRenames = [&] {
    fs::rename(out, moved);
    fs::create_directory_symlink(elsewhere, out);
  };
  std::ostringstream err;
  EXPECT_EQ(ExtractPackage(package, out.string(), err), 0) << err.str();
  EXPECT_FALSE(betweenRenames) << "the swap took place";
  betweenRenames = nullptr;
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing appears outside the folder";
  EXPECT_FALSE(fs::is_symlink(out));
  EXPECT_EQ(Snapshot(out), (std::map<std::string, std::string>{
                               {"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}}));
}

// Over an earlier extraction the folder is replaced whole, and said so: no old file stays
// beside the new ones. A folder holding more than files is not extract's to replace.
TEST_F(PkgFiles, ExtractReplacesAnEarlierExtractionWholeAndSaysSo) {
  const std::string package = Path("two.pkg").string();
  Encode(package, {{"a.txt", {'n', 'e', 'w'}}, {"b.txt", {'b'}}});
  const fs::path out = Path("out");
  fs::create_directories(out);
  WriteText(out / "a.txt", "old");
  WriteText(out / "stale.txt", "from before");
  const RunResult run = RunPkg({"extract", package, out.string()});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.stderrText, "korvane-pkg: " + out.string() +
                                " is there already: it is replaced by the package's entries\n");
  EXPECT_EQ(Snapshot(out), (std::map<std::string, std::string>{{"a.txt", "new"}, {"b.txt", "b"}}));
  EXPECT_EQ(Snapshot(folder_.Path()).size(), 4u) << "two.pkg, out and its two files: no leftovers";

  fs::create_directories(out / "keep");
  WriteText(out / "keep" / "mine.txt", "mine");
  const RunResult refused = RunPkg({"extract", package, out.string()});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.stderrText, "korvane-pkg: " + package + ": cannot extract into \"" +
                                    out.string() + "\": it cannot be replaced: " +
                                    (out / "keep").string() +
                                    ": it is a folder; nothing was extracted\n");
  EXPECT_EQ(korvane_test::ReadText(out / "keep" / "mine.txt"), "mine");
}

// The folder may be named with a trailing slash or as "." of itself: the same folder either way.
TEST_F(PkgFiles, ExtractTakesItsFolderHoweverItIsSpelt) {
  const std::string package = Path("one.pkg").string();
  Encode(package, {{"a.txt", {'a'}}});
  fs::create_directories(Path("out"));
  for (const std::string& spelling : {Path("new").string() + "/", Path("out").string() + "/.",
                                     Path("out").string() + "/../new2"}) {
    SCOPED_TRACE(spelling);
    const RunResult run = RunPkg({"extract", package, spelling});
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
  }
  for (const char* made : {"new", "out", "new2"}) {
    EXPECT_EQ(Snapshot(Path(made)), (std::map<std::string, std::string>{{"a.txt", "a"}})) << made;
  }
  EXPECT_EQ(RunPkg({"extract", package, "/"}).exitStatus, 1) << "not the root";
}

// A disk that fills half-way leaves nothing of the extraction, and says where and why.
TEST_F(PkgFiles, ExtractOntoAFullDiskLeavesNothingBehind) {
  const std::string package = Path("two.pkg").string();
  Encode(package, {{"a.bin", std::vector<uint8_t>(16 << 10, 'a')},
                   {"b.bin", std::vector<uint8_t>(256 << 10, 'b')}});
  const fs::path box = Path("box");
  fs::create_directories(box);
  korvane_test::FullDisk disk(box);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  fs::remove(box / "filler");  // room for the first entry, not for the second
  WriteText(box / "filler", std::string(32 << 10, 'f'));
  const RunResult run = RunPkg({"extract", package, (box / "out").string()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.stderrText, "korvane-pkg: cannot write " + (box / "out" / "b.bin").string() +
                                ": No space left on device; nothing was extracted\n");
  std::set<std::string> left;
  for (const auto& item : fs::directory_iterator(box)) left.insert(item.path().filename());
  EXPECT_EQ(left, std::set<std::string>{"filler"});
}

// A stop signal at any moment of an extraction leaves the target as it was or whole, and no
// folder or file of extract's behind.
TEST_F(PkgFiles, ExtractIsAllOrNothingAgainstAStopSignal) {
  std::vector<pkg::PackageEntry> entries;
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
    entries.push_back({name, std::vector<uint8_t>(6u << 20, static_cast<uint8_t>(name[0]))});
  }
  const std::string package = Path("big.pkg").string();
  Encode(package, entries);
  const std::map<std::string, size_t> whole = {
      {"a.bin", 6u << 20}, {"b.bin", 6u << 20}, {"c.bin", 6u << 20}};
  for (const bool earlier : {false, true}) {
    for (int delayMs = 0; delayMs < 60; delayMs += 4) {
      SCOPED_TRACE(std::string(earlier ? "over an earlier extraction" : "into a new folder") +
                   ", after " + std::to_string(delayMs) + " ms");
      korvane_test::TempFolder box;
      const fs::path out = fs::path(box.Path()) / "out";
      if (earlier) {
        fs::create_directories(out);
        WriteText(out / "old.txt", "old");
      }
      korvane_test::RunOptions options;
      options.started = [delayMs](int pid) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(pid, SIGTERM);
      };
      const RunResult run = RunPkg({"extract", package, out.string()}, options);
      std::map<std::string, size_t> sizes;
      for (const auto& item : fs::directory_iterator(box.Path())) {
        ASSERT_EQ(item.path().filename(), "out") << "nothing else is left in the folder";
      }
      if (fs::exists(out)) {
        for (const auto& item : fs::directory_iterator(out)) {
          sizes[item.path().filename()] = fs::file_size(item.path());
        }
      }
      const std::map<std::string, size_t> before =
          earlier ? std::map<std::string, size_t>{{"old.txt", 3}} : std::map<std::string, size_t>{};
      EXPECT_TRUE(sizes == before || sizes == whole) << run.stderrText;
    }
  }
}

TEST_F(PkgFiles, ListEscapesEveryNameItPrints) {
  const std::string package = Path("names.pkg").string();
  Encode(package, {{"plain.png", {'a'}},
                   {"\x1b]0;owned\x07", {'b', 'c'}},
                   {"two\nlines\t1", {}},
                   {"back\\slash", {}}});
  const RunResult run = RunPkg({"list", package});
  EXPECT_EQ(run.exitStatus, 0);
  // A tab inside a name is escaped too, so the one real tab on a line still parts name from size:
  // \x091 is the escaped tab followed by the name's own 1. Doubling the backslash keeps a name
  // that spells out \x07 apart from one that holds that byte.
  EXPECT_EQ(run.stdoutLines,
            (std::vector<std::string>{"plain.png\t1", "\\x1B]0;owned\\x07\t2",
                                      "two\\x0Alines\\x091\t0", "back\\\\slash\t0"}));
}

// The CRC of a PNG chunk, over its type and data.
uint32_t ChunkCrc(const uint8_t* bytes, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    // 0u - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial goes
    // in just for set bits, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Highest byte first, as PNG stores its numbers: 8000 is 0x1F40 and becomes 00 00 1F 40.
void PutU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A tiny PNG whose header claims width x height.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = korvane_test::SolidPng(1, 1, {10, 20, 30});
  // The IHDR chunk follows the 8-byte signature: length, "IHDR", 13 bytes of data, CRC.
  PutU32(&png[16], width);
  // Signature 0-7, length 8-11, type 12-15, width 16-19, height 20-23, and the data ends at 28.
  // The CRC at 29 covers type and data, 4 + 13 = 17 bytes from 12, and has to be computed after
  // both sizes are in place, or the picture would be refused for its CRC.
  PutU32(&png[20], height);
  PutU32(&png[29], ChunkCrc(&png[12], 17));
  return png;
}

TEST_F(PkgFiles, CheckJudgesAPicturesClaimedSizeBeforeDecodingIt) {
  const struct {
    uint32_t width, height;
    std::string line;
  } cases[] = {
      {30000, 30000,
       "\"Score.png\": declares 30000 x 30000, and the game reads no PNG larger than 8192 x 8192"},
      {8000, 8000, "\"Score.png\": is 8000 x 8000, the game needs 63 x 25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string package = Path("claims.pkg").string();
    korvane_test::WritePackage(package, {{"Score.png", PngClaiming(c.width, c.height)}});
    const RunResult run = RunPkg({"check", package});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.stderrText.find("korvane-pkg: " + package + ": " + c.line + "\n"),
              std::string::npos)
        << run.stderrText;
    EXPECT_LT(run.peakMemoryKb, 64 * 1024) << "decoded nothing of the claimed size";
  }
}

// The game's package with the entry named moved to the end and given size bytes: head, then a
// hole that takes no room on the disk.
void WriteWithSparseEntry(const std::string& path, const std::string& name,
                          const std::vector<uint8_t>& head, uint64_t size) {
  std::vector<pkg::PackageEntry> entries = korvane_test::Without(korvane_test::GamePackageEntries(), name);
  std::vector<pkg::EntryPlan> plan;
  for (const pkg::PackageEntry& entry : entries) plan.push_back({entry.name, entry.bytes.size()});
  plan.push_back({name, size});
  std::vector<uint8_t> bytes = pkg::EncodeDirectory(plan);
  for (const pkg::PackageEntry& entry : entries) {
    const std::vector<uint8_t> record = pkg::RecordHead(entry.bytes.size());
    bytes.insert(bytes.end(), record.begin(), record.end());
    bytes.insert(bytes.end(), entry.bytes.begin(), entry.bytes.end());
  }
  const std::vector<uint8_t> record = pkg::RecordHead(size);
  bytes.insert(bytes.end(), record.begin(), record.end());
  const uint64_t end = bytes.size() + size;
  bytes.insert(bytes.end(), head.begin(), head.end());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  fs::resize_file(path, end);
}

// A WAV header whose "data" chunk announces size bytes.
std::vector<uint8_t> WavHead(uint32_t size) {
  std::vector<uint8_t> wav = korvane_test::ShortWav(2);
  wav.resize(44);
  for (int i = 0; i < 4; ++i) wav[40 + i] = static_cast<uint8_t>(size >> (8 * i));
  return wav;
}

// A PNG's signature and header, then the head of a text chunk of size bytes.
std::vector<uint8_t> PngHeadWithChunk(uint32_t size) {
  std::vector<uint8_t> png = korvane_test::SolidPng(63, 25, {1, 2, 3});
  png.resize(33);  // the signature and the IHDR chunk
  for (int i = 0; i < 4; ++i) png.push_back(static_cast<uint8_t>(size >> (24 - 8 * i)));
  png.insert(png.end(), {'t', 'E', 'X', 't'});
  return png;
}

// Entries of gigabytes, made sparse, are judged in place: a picture longer than the game would
// read of it is refused unread, and a sound's chunks are walked without holding its data.
TEST_F(PkgFiles, CheckHoldsNoEntryWholeAndRefusesWhatTheGameWould) {
  const std::string refused = " (the game's decoder refuses it)";
  const struct {
    const char* what;
    const char* name;
    std::vector<uint8_t> head;
    uint64_t size;
    std::string line;  // the fault after "korvane-pkg: PACKAGE: ", or empty when none
  } cases[] = {
      {"a 4 GB picture", "Sky.jpg", {}, 0xFFFF0000ull,
       "\"Sky.jpg\": holds more than the 5177344 bytes the game reads for a picture shown at "
       "240 x 320" + refused},
      {"a 4 GB sound", "C2.WAV", {}, 0xFFFF0000ull, "\"C2.WAV\": is not a RIFF WAVE file"},
      {"a PNG with a 2 GiB chunk", "Score.png", PngHeadWithChunk(0x80000000u), 0x80000100ull,
       "\"Score.png\": holds more than the 569344 bytes the game reads for a picture shown at "
       "63 x 25" + refused},
      {"a WAV with 2 GiB of silence", "C2.WAV", WavHead(0x80000000u), 44 + 0x80000000ull, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string package = Path("sparse.pkg").string();
    WriteWithSparseEntry(package, c.name, c.head, c.size);
    const RunResult run = RunPkg({"check", package});
    EXPECT_EQ(run.exitStatus, c.line.empty() ? 0 : 1) << run.stderrText;
    EXPECT_EQ(run.stderrText, c.line.empty() ? "" : "korvane-pkg: " + package + ": " + c.line + "\n");
    EXPECT_LT(run.peakMemoryKb, 64 * 1024);
    fs::remove(package);
  }
}

TEST_F(PkgFiles, HelpAndVersionPrintAndExitZero) {
  const RunResult help = RunPkg({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  ASSERT_GE(help.stdoutLines.size(), 2u);
  EXPECT_TRUE(help.stdoutLines[0].starts_with("usage: korvane-pkg pack DIR -o FILE"));
  EXPECT_NE(help.stdoutLines[help.stdoutLines.size() - 2].find("Report a fault to <"),
            std::string::npos);
  const RunResult version = RunPkg({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.stdoutLines, std::vector<std::string>{"korvane-pkg 1.0.0"});
  EXPECT_EQ(help.stderrText + version.stderrText, "");
}

}  // namespace
