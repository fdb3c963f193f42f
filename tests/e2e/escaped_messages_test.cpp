// SPDX-License-Identifier: MIT
// Every message that quotes outside text shows it escaped (C0 and C1 controls, DEL, bytes that
// are not UTF-8) and an echoed word cut at 40 characters, so that neither a terminal sequence
// nor a flood of bytes reaches the terminal through an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pkg/package_writer.h"
#include "support/run_korvane.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using korvane_test::RunResult;

const std::string kFlood(3 << 20, 'A');
const std::string kCut = std::string(40, 'A') + "...";

TEST(EscapedMessages, CommandLineAndScriptWordsAreEscapedAndCut) {
  korvane_test::TempFolder folder;
  const auto script = [&](const std::string& name, const std::string& text) {
    const std::string path = folder.Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  };
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string message;  // all of standard error
  } cases[] = {
      {"an unknown option with a title sequence",
       {"--bogus\x1b]0;pwned\x07"},
       "korvane: unknown option --bogus\\x1B]0;pwned\\x07 (see korvane --help)\n"},
      // One argument may hold at most 128 KiB.
      {"an unknown option of 100 KB",
       {"--" + std::string(100000, 'A')},
       "korvane: unknown option --" + std::string(38, 'A') + "... (see korvane --help)\n"},
      {"a bad value with a C1 control",
       {"--headless", "--start-tick", "12\xc2\x9b"},
       "korvane: bad value '12\\xC2\\x9B' for --start-tick: expected a whole number from 0 to "
       "4294967295 (see korvane --help)\n"},
      {"an unexpected argument that is not UTF-8",
       {"--headless", "stray\x9b\xff"},
       "korvane: unexpected argument stray\\x9B\\xFF (see korvane --help)\n"},
      {"a script's key with a clear-screen sequence",
       {"--headless", "--script", script("clear", "key \x1b[2J\x1b]0;t\x07\n")},
       "script:1: no key is named '\\x1B[2J\\x1B]0;t\\x07'\n"},
      {"a script's key of 3 MB",
       {"--headless", "--script", script("flood", "key " + kFlood + "\n")},
       "script:1: no key is named '" + kCut + "'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult run = korvane_test::RunProgram(c.args);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.stderrText, c.message);
    EXPECT_TRUE(run.stdoutLines.empty());
  }
}

// Paths and names from outside (a shot's, the script's, korvane-pkg's file) are cut in every
// message, as the longest name a folder holds is not.
TEST(EscapedMessages, PathsFromOutsideAreCut) {
  korvane_test::TempFolder folder;
  const std::string shots = folder.Path() + "/shots";
  fs::create_directories(shots);
  const std::string script = folder.Path() + "/long-shot.txt";
  std::ofstream(script) << "shot " << std::string(300000, 'A') << "\n";
  const auto cut = [](const std::string& text) { return text.substr(0, 300) + "..."; };
  const std::string missing = "/nonexistent/" + std::string(100000, 'B');
  const struct {
    const char* what;
    RunResult run;
    std::string message;
  } cases[] = {
      {"a shot of 300 KB",
       korvane_test::RunProgram({"--headless", "--settings", folder.Path() + "/settings",
                                 "--shots", shots, "--script", script}),
       "script:1: cannot write " + cut(shots + "/" + std::string(300000, 'A')) +
           ": File name too long\n"},
      {"a script path of 100 KB",
       korvane_test::RunProgram({"--headless", "--settings", folder.Path() + "/settings",
                                 "--script", missing}),
       "korvane: cannot read " + cut(missing) + ": File name too long\n"},
      {"a package path of 100 KB", korvane_test::RunPkg({"list", missing}),
       "korvane-pkg: " + cut(missing) + ": cannot open: File name too long\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(c.run.exitStatus, 0);
    EXPECT_EQ(c.run.stderrText, c.message);
  }
}

// Names inside a package, shown by list and by extract's refusal.
TEST(EscapedMessages, PackageEntryNamesAreEscapedWhole) {
  korvane_test::TempFolder folder;
  const std::string package = folder.Path() + "/odd.pkg";
  // The writer refuses control bytes, so those names are put in afterwards over stand-ins.
  ASSERT_EQ(pkg::WritePackageFile(package, {{"csi\xc2\x9b"
                                             "2J",
                                             {1}},
                                            {"aXb", {2, 2}},
                                            {"latin1Y", {3, 3, 3}}}),
            "");
  std::fstream file(package, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t at = bytes.find("aXb");
  ASSERT_NE(at, std::string::npos);
  file.seekp(static_cast<std::streamoff>(at + 1));
  file.put('\0');
  file.seekp(static_cast<std::streamoff>(bytes.find("latin1Y") + 6));
  file.put('\xe9');
  file.close();

  const RunResult list = korvane_test::RunPkg({"list", package});
  EXPECT_EQ(list.exitStatus, 0) << list.stderrText;
  EXPECT_EQ(list.stdoutLines,
            (std::vector<std::string>{"csi\\xC2\\x9B2J\t1", "a\\x00b\t2", "latin1\\xE9\t3"}));

  const std::string into = folder.Path() + "/out";
  const RunResult extract = korvane_test::RunPkg({"extract", package, into});
  EXPECT_EQ(extract.exitStatus, 1);
  EXPECT_NE(extract.stderrText.find("entry 2 (\"a\\x00b\")"), std::string::npos)
      << extract.stderrText;
  EXPECT_FALSE(fs::exists(into)) << "nothing was extracted";
}

}  // namespace
