// SPDX-License-Identifier: MIT
// An output that is the same file as an input, or as another output, is refused before anything
// is opened for writing, however the two paths are spelt: the input keeps every byte, and no
// temporary file is left beside it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/game_package.h"
#include "support/run_korvane.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using korvane_test::ReadText;
using korvane_test::WriteText;
using korvane_test::RunResult;

// Lists one level only: a subfolder counts by its name and its contents are not seen. The set puts
// the names in order, so two listings compare equal whatever order the directory iterator gives.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// One command line and the refusal expected from it. Both args and message go through Expand with
// the same folder, so a letter stands for the same path in each.
struct SameFileCase {
  const char* name;
  // The arguments after --headless, with S the script, P the data package, L a link to the
  // script, H a hard link to the package, N a path nothing stands at, D the folder and D/sub a
  // folder in it.
  std::vector<std::string> args;
  const char* message;  // with the same letters
  // Cases that set this pass "-" to --script, so the program has only the open descriptor, not a
  // path, to tell which file it reads.
  bool scriptOnStandardInput = false;  // standard input reads S
};

// Replaces each placeholder letter in a single pass over the text, so capitals inside an inserted
// folder path are not expanded again. Every capital S, P, L, H, N or D is replaced wherever it
// stands, so the cases must not use those letters for anything else. D expands to the folder
// joined with ".": for a folder /tmp/x, "D/./new.out" becomes "/tmp/x/././new.out", while N
// becomes "/tmp/x/new.out".
std::string Expand(std::string text, const fs::path& folder) {
  const std::pair<char, const char*> names[] = {{'S', "script.txt"},
                                                {'P', "data.pkg"},
                                                {'L', "link.txt"},
                                                {'H', "hard.pkg"},
                                                {'N', "new.out"},
                                               {'D', "."}};
  std::string out;
  for (char c : text) {
    bool named = false;
    for (const auto& [letter, file] : names) {
      if (c == letter) {
        out += (folder / file).string();
        named = true;
      }
    }
    if (!named) out += c;
  }
  return out;
}

TEST(SameFile, AnOutputOverAnInputOrAnotherOutputIsRefusedAndTheInputKept) {
  // The messages quote paths as spelt on the command line, not in a resolved form. A shot's path
  // is the --shots value, a slash, and the shot's name with ".png", so "D/." and "tt" give
  // "D/./tt.png".
  const SameFileCase cases[] = {
      {"the trace over the script",
       {"--script", "S", "--trace", "S"},
       "korvane: --trace S is the same file as --script S\n"},
      {"the recording over the package",
       {"--script", "S", "--data", "P", "--audio-out", "P"},
       "korvane: --audio-out P is the same file as --data P\n"},
      {"the trace over the package through a hard link",
       {"--script", "S", "--data", "P", "--trace", "H"},
       "korvane: --trace H is the same file as --data P\n"},
      {"the recording over the script through a symbolic link",
       {"--script", "S", "--audio-out", "L"},
       "korvane: --audio-out L is the same file as --script S\n"},
      {"the recording over the trace, neither there yet",
       {"--script", "S", "--trace", "N", "--audio-out", "N"},
       "korvane: --audio-out N is the same file as --trace N\n"},
      {"the recording over the trace, spelt differently and neither there yet",
       {"--script", "S", "--trace", "N", "--audio-out", "D/./new.out"},
       "korvane: --audio-out D/./new.out is the same file as --trace N\n"},
      {"the recording over the file standard input reads the script from",
       {"--script", "-", "--audio-out", "S"},
       "korvane: --audio-out S is the same file as standard input\n",
       true},
      {"the trace over the file standard input reads, through a link",
       {"--script", "-", "--trace", "L"},
       "korvane: --trace L is the same file as standard input\n",
       true},
      {"a shot of the script over the trace, the trace not there yet",
       {"--script", "S", "--shots", "D", "--trace", "D/tt.png"},
       "script:1: the shot D/tt.png is the same file as --trace D/tt.png\n"},
      {"a shot over the recording, spelt differently",
       {"--script", "S", "--shots", "D/.", "--audio-out", "D/sub/../tt.png"},
       "script:1: the shot D/./tt.png is the same file as --audio-out D/sub/../tt.png\n"},
  };
  for (const SameFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that a file damaged or left over in one cannot affect the
    // next.
    korvane_test::TempFolder folder;
    const fs::path at = folder.Path();
    const std::string script = "shot tt\nwait 100\nstate\n";
    WriteText(at / "script.txt", script);
    // Works on a copy, so a refusal that fails cannot damage the built package the other tests
    // use.
    fs::copy_file(std::string(KORVANE_BUILD_DIR) + "/Data.pkg", at / "data.pkg");
    const std::string package = ReadText(at / "data.pkg");
    fs::create_symlink(at / "script.txt", at / "link.txt");
    // A hard link is a second name for the same file, with no target to follow: resolving paths
    // cannot match it to data.pkg, only the file's identity can.
    fs::create_hard_link(at / "data.pkg", at / "hard.pkg");
    // "D/sub/../tt.png" can only be resolved by the system if sub exists.
    fs::create_directory(at / "sub");
    // Taken after the links and sub are made but before any settings folder exists. The comparison
    // at the end therefore fails on a new output or temporary file, and also if the refused run
    // creates "settings".
    const std::set<std::string> before = Names(at);

    std::vector<std::string> args = {"--headless", "--settings", (at / "settings").string()};
    for (const std::string& arg : c.args) args.push_back(Expand(arg, at));
    korvane_test::RunOptions options;
    if (c.scriptOnStandardInput) options.stdinFile = (at / "script.txt").string();
    const RunResult run = korvane_test::RunProgram(args, options);
    EXPECT_EQ(run.exitStatus, 2);
    // The whole of standard error is compared, so a second line of any kind fails the case.
    EXPECT_EQ(run.stderrText, Expand(c.message, at));
    EXPECT_TRUE(run.stdoutLines.empty()) << "refused before the run";
    EXPECT_EQ(ReadText(at / "script.txt"), script);
    EXPECT_EQ(ReadText(at / "data.pkg"), package);
    EXPECT_EQ(Names(at), before);
  }
}

TEST(SameFile, AShotOverTheScriptStopsTheRunAndKeepsTheScript) {
  korvane_test::Sandbox sandbox;
  const fs::path script = fs::path(sandbox.ShotsDir()) / "again.png";
  const std::string text = "wait 100\nshot again\nstate\n";
  WriteText(script, text);
  const RunResult run =
      korvane_test::RunProgram({"--headless", "--settings", sandbox.SettingsDir(), "--shots",
                                sandbox.ShotsDir(), "--script", script.string()});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.stderrText, "script:2: the shot " + script.string() +
                                " is the same file as --script " + script.string() + "\n");
  EXPECT_TRUE(run.states.empty()) << "the run stops at the shot";
  EXPECT_EQ(ReadText(script), text);
  EXPECT_EQ(Names(sandbox.ShotsDir()), std::set<std::string>{"again.png"});
}

// The target folder is the one that holds the package, and its second entry has the package's own
// name. The entry a.txt comes first and collides with nothing, so its absence from the final
// listing shows that the refusal comes before any entry is written.
TEST(SameFile, ExtractNeverWritesOverThePackageItReads) {
  korvane_test::TempFolder folder;
  const fs::path package = fs::path(folder.Path()) / "Data.pkg";
  // What packing a folder into a package inside it used to give: the package as an entry.
  korvane_test::WritePackage(package.string(), {{"a.txt", {'a'}}, {"Data.pkg", {'o', 'l', 'd'}}});
  const std::string bytes = ReadText(package);
  const RunResult run = korvane_test::RunPkg({"extract", package.string(), folder.Path()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.stderrText, "korvane-pkg: " + package.string() + ": cannot extract into \"" +
                                folder.Path() +
                                "\": it holds the package being read; nothing was extracted\n");
  EXPECT_EQ(ReadText(package), bytes);
  EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"Data.pkg"});
}

TEST(SameFile, PackLeavesItsOwnOutputOutOfItsInput) {
  korvane_test::TempFolder folder;
  const fs::path in = folder.Path();
  WriteText(in / "a.txt", "a");
  const std::string output = (in / "Data.pkg").string();
  // Both passes write to the same output inside the input folder. Only a.txt is there to begin
  // with, so the first has nothing to skip and must print nothing.
  for (int pass = 0; pass < 2; ++pass) {
    const RunResult run = korvane_test::RunPkg({"pack", in.string(), "-o", output});
    EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
    // The second pass finds the first pass's package in the folder and names it.
    EXPECT_EQ(run.stderrText, pass == 0 ? ""
                                        : "korvane-pkg: pack: skipped \"Data.pkg\": it is the "
                                          "package being written\n");
  }
  // Reads the package left by the second pass: a.txt alone, with its one byte. Had the earlier
  // package been packed too, a second line would appear here.
  const RunResult list = korvane_test::RunPkg({"list", output});
  EXPECT_EQ(list.stdoutLines, std::vector<std::string>{"a.txt\t1"});
}

}  // namespace
