// SPDX-License-Identifier: MIT
// The program's command line, as a user meets it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "support/run_korvane.h"
#include "support/temp_folder.h"

namespace {

using korvane_test::RunProgram;

// What a command prints on its first line, without the newline; "" when it fails.
std::string FirstLine(const std::string& command) {
  // popen hands the text to a shell, so the redirection added here drops whatever the command
  // complains of, such as git finding no repository, and the failure shows only as "".
  std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return "";
  char line[256] = "";
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  // The pipe is closed before either result is judged, so the child is reaped even when it printed
  // nothing. A line followed by a failing exit status also counts as no answer.
  const int status = pclose(pipe);
  if (!read || status != 0) return "";
  std::string text = line;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The version line: built from a checkout of its own, the game names the commit (and whether
// the files differed from it; the build and this test may see the tree at different moments).
void ExpectTheVersion(const std::vector<std::string>& lines) {
  // ASSERT returns from this helper alone, which is enough to keep lines[0] from being read in an
  // empty vector; the calling test goes on.
  ASSERT_EQ(lines.size(), 1u);
  const std::string source = KORVANE_SOURCE_DIR;
  // The quotes keep a source path with spaces as one word for the shell.
  const std::string git = "git -C '" + source + "' ";
  const std::string top = FirstLine(git + "rev-parse --show-toplevel");
  std::error_code error;
  // The sources may lie inside another project's checkout: with sources in /work/libs/game and a
  // repository at /work, top is /work, and the plain version is expected. equivalent compares the
  // folders themselves, not their spelling, so a path through a link still matches, and the error
  // argument makes a failure return false instead of throwing.
  if (top.empty() || !std::filesystem::equivalent(top, source, error)) {
    EXPECT_EQ(lines[0], "korvane 1.0.0");
    return;
  }
  // The closing bracket is left off so that both accepted endings can be added to the same text.
  const std::string commit = "korvane 1.0.0 (commit " + FirstLine(git + "rev-parse --short=12 HEAD");
  EXPECT_TRUE(lines[0] == commit + ")" || lines[0] == commit + ", with changes)") << lines[0];
}

TEST(RunnerCommandLine, VersionAndHelpExitZero) {
  const auto version = RunProgram({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  ExpectTheVersion(version.stdoutLines);

  const auto help = RunProgram({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  ASSERT_FALSE(help.stdoutLines.empty());
  EXPECT_TRUE(help.stdoutLines[0].starts_with("Usage: korvane"));
  EXPECT_TRUE(help.stderrText.empty());
}

TEST(RunnerCommandLine, AnUnknownOptionOrABadValueIsOneLineOnStandardErrorAndStatusTwo) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--frobnicate"}, {"--scale", "zero"}, {"--headless", "--pixel-format", "444"}}) {
    const auto run = RunProgram(args);
    EXPECT_EQ(run.exitStatus, 2) << args[0];
    EXPECT_TRUE(run.stdoutLines.empty());
    // This has to stop the test: for an empty text, find gives npos and size() - 1 wraps round to
    // the same value, so the check below would pass.
    ASSERT_FALSE(run.stderrText.empty());
    // The first newline must also be the last character, which proves exactly one line: "bad\n"
    // has size 4 and its newline at 3, while "a\nb\n" has one at 1 and fails.
    EXPECT_EQ(run.stderrText.find('\n'), run.stderrText.size() - 1) << run.stderrText;
  }
}

TEST(RunnerCommandLine, TheShortFormsAreHelpAndVersion) {
  // Comparing with the long form's output keeps the help text free to change without touching this
  // test.
  EXPECT_EQ(RunProgram({"-h"}).stdoutLines, RunProgram({"--help"}).stdoutLines);
  ExpectTheVersion(RunProgram({"-V"}).stdoutLines);
}

TEST(RunnerCommandLine, ResetProgressRemovesTheStoredLevelAndSaysSo) {
  korvane_test::Sandbox sandbox;
  const std::string key = sandbox.SettingsDir() + "/SOFTWARE/Orrinworks/Korvane";
  std::filesystem::create_directories(key);
  std::ofstream(key + "/CurrentLevel") << "dword:00000003\n";
  // A second value in the same key shows that the reset deletes one file and not the key's folder.
  std::ofstream(key + "/Other") << "dword:00000001\n";

  const auto reset = RunProgram({"--settings", sandbox.SettingsDir(), "--reset-progress"});
  EXPECT_EQ(reset.exitStatus, 0) << reset.stderrText;
  ASSERT_EQ(reset.stdoutLines.size(), 1u);
  EXPECT_NE(reset.stdoutLines[0].find("removed"), std::string::npos) << reset.stdoutLines[0];
  EXPECT_NE(reset.stdoutLines[0].find(key + "/CurrentLevel"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(key + "/CurrentLevel"));
  EXPECT_TRUE(std::filesystem::exists(key + "/Other")) << "only the level goes";

  // The game starts again with only Easy open, and a second reset finds nothing to do.
  const auto play = sandbox.Run("wait 12000\nstate\n");
  ASSERT_EQ(play.states.size(), 1u) << play.stderrText;
  EXPECT_EQ(play.states[0].Int("unlockedLevel"), 1);
  // The run above may have stored a level of its own. remove only returns false when there is no
  // such file, so the second reset finds none either way.
  std::filesystem::remove(key + "/CurrentLevel");
  const auto again = RunProgram({"--settings", sandbox.SettingsDir(), "--reset-progress"});
  EXPECT_EQ(again.exitStatus, 0);
  ASSERT_EQ(again.stdoutLines.size(), 1u);
  EXPECT_NE(again.stdoutLines[0].find("nothing to remove"), std::string::npos);
}

// Every file and folder under root, to show what a run made or removed.
std::set<std::string> Tree(const std::string& root) {
  // Directory iteration has no set order; the sorted set makes the result comparable with a
  // written list.
  std::set<std::string> names;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // Names relative to root leave out the temporary folder's own path, which the expected lists
    // cannot know.
    names.insert(it->path().lexically_relative(root).string());
  }
  return names;
}

TEST(RunnerCommandLine, ResetProgressCreatesNothingAndFailsWhenItsMessageCannotBeWritten) {
  const struct {
    const char* name;
    const char* settings;  // under the sandbox's root
    bool stored;           // a level is stored there beforehand
    const char* output;    // standard output, when not the pipe
    int status;
    const char* line;  // on standard output, or the whole of standard error
    // What Tree finds in the temporary folder afterwards, with each parent folder as an entry of
    // its own. In the "full" case CurrentLevel is absent although the status is 2: the removal
    // stands even when its message cannot be written.
    std::set<std::string> after;
  } cases[] = {
      {"a root that is not there (a typo)", "typo", false, "", 0,
       "korvane: no stored level at ROOT/SOFTWARE/Orrinworks/Korvane/CurrentLevel; nothing to "
       "remove",
       {}},
      {"a root without the game's key", "empty", false, "", 0,
       "korvane: no stored level at ROOT/SOFTWARE/Orrinworks/Korvane/CurrentLevel; nothing to "
       "remove",
       {"empty"}},
      {"a removal told to a full disk", "full", true, "/dev/full", 2,
       "korvane: cannot write standard output: No space left on device\n",
       {"full", "full/SOFTWARE", "full/SOFTWARE/Orrinworks", "full/SOFTWARE/Orrinworks/Korvane"}},
      {"nothing to remove, told to a full disk", "typo", false, "/dev/full", 2,
       "korvane: cannot write standard output: No space left on device\n",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    korvane_test::TempFolder folder;
    const std::string root = folder.Path() + "/" + c.settings;
    // "typo" doubles as the mark for a root that must not exist; other names are created.
    if (std::string(c.settings) != "typo") std::filesystem::create_directories(root);
    if (c.stored) {
      std::filesystem::create_directories(root + "/SOFTWARE/Orrinworks/Korvane");
      std::ofstream(root + "/SOFTWARE/Orrinworks/Korvane/CurrentLevel") << "dword:00000003\n";
    }
    korvane_test::RunOptions options;
    options.stdoutFile = c.output;
    const auto reset = RunProgram({"--settings", root, "--reset-progress"}, options);
    EXPECT_EQ(reset.exitStatus, c.status) << reset.stderrText;
    std::string line = c.line;
    // The root is known only at run time, so it takes the place of the four letters ROOT. The
    // standard error lines have no such word and stay as they are.
    if (const size_t at = line.find("ROOT"); at != std::string::npos) line.replace(at, 4, root);
    if (std::string(c.output).empty()) {
      EXPECT_EQ(reset.stdoutLines, std::vector<std::string>{line});
      EXPECT_EQ(reset.stderrText, "");
    } else {
      EXPECT_EQ(reset.stderrText, line);
    }
    // The listing starts one level above root, so a root made by mistake would appear as "typo";
    // listing root itself would give an empty set both for a missing folder and for an empty one.
    EXPECT_EQ(Tree(folder.Path()), c.after);
  }
}

TEST(RunnerCommandLine, ResetProgressThatCannotRemoveTheLevelFailsNamingIt) {
  // Permission bits do not hold root back, so the removal would succeed and the expected failure
  // never come.
  if (geteuid() == 0) GTEST_SKIP() << "root may remove any file";
  korvane_test::Sandbox sandbox;
  const std::string key = sandbox.SettingsDir() + "/SOFTWARE/Orrinworks/Korvane";
  std::filesystem::create_directories(key);
  std::ofstream(key + "/CurrentLevel") << "dword:00000002\n";
  // Deleting a file takes write permission on its folder, not on the file. Read and execute
  // remain, so the program can still find the value it fails to remove.
  std::filesystem::permissions(key, std::filesystem::perms::owner_read |
                                        std::filesystem::perms::owner_exec);
  const auto reset = RunProgram({"--settings", sandbox.SettingsDir(), "--reset-progress"});
  // Write permission returns at once, so that the folder can be cleaned up whatever the checks
  // below find.
  std::filesystem::permissions(key, std::filesystem::perms::owner_all);
  // A removal that fails gives 1, unlike the 2 of a bad command line or an unwritable standard
  // output.
  EXPECT_EQ(reset.exitStatus, 1);
  EXPECT_NE(reset.stderrText.find(key + "/CurrentLevel: permission denied"), std::string::npos)
      << reset.stderrText;
  EXPECT_TRUE(std::filesystem::exists(key + "/CurrentLevel"));
}

// A key's folder that is a link to another is refused, not followed: the value behind it stays.
TEST(RunnerCommandLine, ResetProgressRemovesNothingThroughALink) {
  korvane_test::Sandbox sandbox;
  const std::string elsewhere = sandbox.Root() + "/elsewhere";
  std::filesystem::create_directories(elsewhere + "/Orrinworks/Korvane");
  std::ofstream(elsewhere + "/Orrinworks/Korvane/CurrentLevel") << "dword:00000003\n";
  std::filesystem::create_directories(sandbox.SettingsDir());
  // The link stands at the top of the key's path, and the folders below it are real, so looking
  // only at the last folder would not notice it.
  std::filesystem::create_directory_symlink(elsewhere, sandbox.SettingsDir() + "/SOFTWARE");
  const auto reset = RunProgram({"--settings", sandbox.SettingsDir(), "--reset-progress"});
  EXPECT_EQ(reset.exitStatus, 1);
  EXPECT_EQ(reset.stderrText, "korvane: cannot remove the stored level " + sandbox.SettingsDir() +
                                  "/SOFTWARE/Orrinworks/Korvane/CurrentLevel: a key's folder is "
                                  "a symbolic link, which the game refuses to follow\n");
  // Checked by its real path, without going through the link.
  EXPECT_TRUE(std::filesystem::exists(elsewhere + "/Orrinworks/Korvane/CurrentLevel"));
}

TEST(RunnerCommandLine, AScriptThatCannotBeReadIsStatusTwo) {
  const auto run = RunProgram({"--headless", "--script", "/nonexistent/script.txt"});
  EXPECT_EQ(run.exitStatus, 2);
  // Only the path is required in the message; its wording is left open.
  EXPECT_NE(run.stderrText.find("/nonexistent/script.txt"), std::string::npos);
}

}  // namespace
