// SPDX-License-Identifier: MIT
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pkg/package_writer.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs korvane-pkg through the shell on folders and packages made in a temporary folder, and
// checks its exit status, its output and the files it leaves. A test fills a folder with WriteText
// or encodes a package with WritePackage, calls Pkg, and reads the outcome back with Lines and
// ReadText. Names that no file here could carry are tried on the writer's own functions. Status 1
// stands for a refused package and 2 for a wrong command line.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Test bytes that depend on place and seed. Without i >> 9 they would repeat every 256 bytes, and
// a block moved by that much would go unseen. With seed 2, byte 0 is 2, byte 1 is 15 and byte 512
// is 3.
std::string Pattern(size_t size, char seed) {
  std::string text(size, '\0');
  for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 13 + seed + (i >> 9));
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct PkgRun {
  int status = -1;
  std::string out;
  std::string err;
};

class KorvanePkg : public testing::Test {
 protected:
  // Single quotes carry spaces through the shell, so an argument must not hold a single quote
  // itself. The two output files sit in root_ and are removed before returning, which leaves the
  // folder to the test's own files.
  PkgRun Pkg(const std::vector<std::string>& args) {
    std::string command = "'" KORVANE_PKG_BINARY "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    const fs::path out = root_ / "stdout.txt";
    const fs::path err = root_ / "stderr.txt";
    command += " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    PkgRun run;
    // std::system gives a wait status, not an exit code; -1 stands for a command that did not exit
    // normally.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    fs::remove(out);
    fs::remove(err);
    return run;
  }

  fs::path Folder(const std::string& name) {
    fs::create_directories(root_ / name);
    return root_ / name;
  }

  // Writes a package straight through the writer, for entries korvane-pkg would never make.
  std::string WritePackage(const std::string& name, const std::vector<pkg::PackageEntry>& entries) {
    const std::vector<uint8_t> bytes = pkg::EncodePackage(entries);
    const fs::path path = root_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  // Must stay above root_, which is initialised from its path: members are built in the order they
  // are declared.
  korvane_test::TempFolder temp_;
  const fs::path root_ = temp_.Path();
};

TEST_F(KorvanePkg, PackListAndExtractRoundTripAFolder) {
  const fs::path in = Folder("in");
  // Sizes from 0 to 200000, with 65534 and 65535 at the very top of what 16 bits can hold.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"Small Crowd Cheer.wav", Pattern(1000, 1)},
      {"C2.WAV", Pattern(65534, 2)},
      {"Sky.jpg", Pattern(65535, 3)},
      {"Ocean.jpg", Pattern(200000, 4)},
      {"empty", ""},
  };
  for (const auto& [name, bytes] : files) WriteText(in / name, bytes);
  fs::create_directory(in / "a folder is not an entry");

  const std::string package = (root_ / "Data.pkg").string();
  PkgRun pack = Pkg({"pack", in.string(), "-o", package});
  ASSERT_EQ(pack.status, 0) << pack.err;
  EXPECT_EQ(pack.err, "korvane-pkg: pack: skipped \"a folder is not an entry\": a folder\n");
  EXPECT_FALSE(fs::exists(package + ".partial"));

  PkgRun list = Pkg({"list", package});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(Lines(list.out), (std::vector<std::string>{"C2.WAV\t65534", "Ocean.jpg\t200000",
                                                       "Sky.jpg\t65535",
                                                       "Small Crowd Cheer.wav\t1000", "empty\t0"}));

  // Neither out nor nested exists yet, so extract has to make the parent folder as well.
  const fs::path out = root_ / "out" / "nested";
  PkgRun extract = Pkg({"extract", package, out.string()});
  ASSERT_EQ(extract.status, 0) << extract.err;
  size_t extracted = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    (void)entry;
    ++extracted;
  }
  // The count catches files that should not be there; the loop below catches missing or changed
  // ones.
  EXPECT_EQ(extracted, files.size());
  for (const auto& [name, bytes] : files) EXPECT_EQ(ReadText(out / name), bytes) << name;

  // Repacking what was extracted gives the same package.
  const std::string again = (root_ / "again.pkg").string();
  ASSERT_EQ(Pkg({"pack", out.string(), "-o", again}).status, 0);
  EXPECT_EQ(ReadText(again), ReadText(package));
}

TEST_F(KorvanePkg, PackingIsDeterministicAndInByteOrder) {
  const fs::path first = Folder("first");
  const fs::path second = Folder("second");
  const std::vector<std::string> names = {"b", "C", "_x", "a.png", "A2.png", "\xC3\xA9t\xC3\xA9"};
  for (const std::string& name : names) WriteText(first / name, name + " bytes");
  // The same files made in the opposite order, so that a pack that followed the order of the
  // directory could give two different packages.
  for (auto it = names.rbegin(); it != names.rend(); ++it) WriteText(second / *it, *it + " bytes");

  const std::string one = (root_ / "one.pkg").string();
  const std::string two = (root_ / "two.pkg").string();
  ASSERT_EQ(Pkg({"pack", first.string(), "-o", one}).status, 0);
  ASSERT_EQ(Pkg({"pack", second.string(), "-o", two}).status, 0);
  EXPECT_EQ(ReadText(one), ReadText(two));

  std::vector<std::string> listed;
  for (const std::string& line : Lines(Pkg({"list", one}).out)) listed.push_back(line.substr(0, line.find('\t')));
  // Capitals come before the underscore (0x5F), and that before small letters. The name starting
  // with 0xC3 is last only if bytes compare as unsigned; as signed values they would be negative
  // and come first.
  EXPECT_EQ(listed,
            (std::vector<std::string>{"A2.png", "C", "_x", "a.png", "b", "\xC3\xA9t\xC3\xA9"}));
}

// The files are f000 to f099, and the error has to name the last of them. With f099 gone the
// remaining 99 pack, which puts the limit between 99 and 100.
TEST_F(KorvanePkg, PackRefusesAHundredFilesNamingTheFile) {
  const fs::path in = Folder("many");
  for (int i = 0; i < 100; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d", i);
    WriteText(in / name, "x");
  }
  const std::string package = (root_ / "many.pkg").string();
  PkgRun pack = Pkg({"pack", in.string(), "-o", package});
  EXPECT_NE(pack.status, 0);
  EXPECT_NE(pack.err.find("f099"), std::string::npos) << pack.err;
  EXPECT_EQ(Lines(pack.err).size(), 1u);
  EXPECT_FALSE(fs::exists(package));

  fs::remove(in / "f099");
  EXPECT_EQ(Pkg({"pack", in.string(), "-o", package}).status, 0);
}

TEST_F(KorvanePkg, TheWriterRefusesNamesTheReaderCannotTake) {
  // No file system here takes a 260-byte name, so the writer's check is tried directly.
  const std::string longName(260, 'n');
  // CheckEntries gives an empty string when all is well and otherwise a message. 259 bytes is the
  // longest name tried that passes, 260 is refused, and so is an empty name.
  EXPECT_NE(pkg::CheckEntries({{"ok", {}}, {longName, {}}}).find(longName), std::string::npos);
  EXPECT_EQ(pkg::CheckEntries({{std::string(259, 'n'), {}}}), "");
  EXPECT_NE(pkg::CheckEntries({{"", {}}}), "");
  EXPECT_NE(pkg::WritePackageFile((root_ / "x.pkg").string(), {{longName, {}}}), "");
  EXPECT_FALSE(fs::exists(root_ / "x.pkg"));
}

TEST_F(KorvanePkg, ExtractRefusesNamesThatLeaveTheFolder) {
  // The last name holds a zero byte. Its length of 7 is given because a plain literal would end at
  // "ok".
  const std::string hostile[] = {"../escaped", "sub/file", "..", ".", "/etc/passwd", "",
                                 std::string("ok\0../x", 7)};
  for (const std::string& name : hostile) {
    // The good entry comes first, so an extract that wrote as it went would already have made
    // fine.txt when it met the bad name.
    const std::string package = WritePackage("hostile.pkg", {{"fine.txt", {'a'}}, {name, {'b'}}});
    const fs::path out = root_ / "box" / "out";
    PkgRun extract = Pkg({"extract", package, out.string()});
    EXPECT_NE(extract.status, 0) << name;
    EXPECT_EQ(Lines(extract.err).size(), 1u) << extract.err;
    EXPECT_FALSE(fs::exists(out / "fine.txt")) << "nothing is written when one name is refused";
    // Where "../escaped" would land, seen from box/out.
    EXPECT_FALSE(fs::exists(root_ / "box" / "escaped"));
  }
}

// Equal names are no error, unlike names that differ only in letter case: extract exits 0 and the
// second entry's bytes are left out.
TEST_F(KorvanePkg, ExtractWritesTheFirstOfTwoEqualNames) {
  const std::string package = WritePackage("twice.pkg", {{"same", {'1'}}, {"same", {'2'}}});
  ASSERT_EQ(Pkg({"extract", package, (root_ / "out").string()}).status, 0);
  EXPECT_EQ(ReadText(root_ / "out" / "same"), "1");
}

TEST_F(KorvanePkg, RefusedFilesFailListAndExtractWithOneLine) {
  const std::string good = WritePackage("good.pkg", {{"C2.WAV", std::vector<uint8_t>(500, 7)}});
  const std::string whole = ReadText(good);
  // Cut 10 bytes short, so the file begins as a real package and breaks off before its end.
  WriteText(root_ / "truncated.pkg", whole.substr(0, whole.size() - 10));
  WriteText(root_ / "garbage.pkg", "not a package at all");
  for (const std::string file : {"truncated.pkg", "garbage.pkg", "absent.pkg"}) {
    const std::string path = (root_ / file).string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list", path},
          std::vector<std::string>{"extract", path, (root_ / "out").string()}}) {
      PkgRun run = Pkg(args);
      EXPECT_EQ(run.status, 1) << file << " " << args[0];
      EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
      EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
  // Extract must not make its target folder before it has accepted the package.
  EXPECT_FALSE(fs::exists(root_ / "out"));
}

TEST_F(KorvanePkg, UsageErrorsExitTwoWithOneLine) {
  const std::vector<std::vector<std::string>> cases = {
      {},       {"unpack", "x"},    {"pack", "dir"},  {"pack", "dir", "out.pkg"},
      {"list"}, {"list", "a", "b"}, {"extract", "a"}, {"check"},
  };
  for (const std::vector<std::string>& args : cases) {
    PkgRun run = Pkg(args);
    EXPECT_EQ(run.status, 2) << (args.empty() ? "(none)" : args[0]);
    // Both streams are joined, so the single line may come on either, but there must be no second
    // one.
    EXPECT_EQ(Lines(run.out + run.err).size(), 1u) << run.out << run.err;
  }
}

}  // namespace
