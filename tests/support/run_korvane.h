// SPDX-License-Identifier: MIT
#pragma once
// Runs the korvane binary for end-to-end tests: a headless script in a sandbox of its own
// (settings and shots folders that vanish with it), with a timeout, and what came out.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace korvane_test {

// One `state` line: the flat JSON object, its values kept as text.
struct StateLine {
  std::map<std::string, std::string> values;

  bool Has(const std::string& key) const { return values.count(key) != 0; }
  // The value as a number; a test failure (and -1) when it is missing or not a number.
  int64_t Int(const std::string& key) const;
  // The value of a string field without its quotes; a test failure when missing.
  std::string Text(const std::string& key) const;
};

// Parses a flat JSON object of numbers and strings; false for anything else.
bool ParseStateLine(const std::string& line, StateLine* state);

struct RunResult {
  int exitStatus = -1;  // -1 when it did not exit by itself (timeout or signal)
  bool timedOut = false;
  int signal = 0;
  long peakMemoryKb = 0;  // the program's largest resident set, from its resource usage
  std::vector<std::string> stdoutLines;
  std::string stderrText;
  std::vector<StateLine> states;  // every stdout line that parsed as a state line, in order
};

struct RunOptions {
  std::chrono::milliseconds timeout{120000};
  bool scriptOnStdin = false;  // `--script -` with the script piped in, instead of a file
  std::map<std::string, std::string> environment;  // added to the program's environment
  std::vector<std::string> unset;                  // taken out of the program's environment
  std::function<void(int pid)> started;            // told the child's pid once it runs
  std::string stdoutFile;  // the child's standard output goes to this file (e.g. /dev/full)
  std::string stdinFile;   // the child's standard input reads this file
  // Non-zero: the child runs as this user and group id. Sandbox::Run then starts a copy of the
  // game and its Data.pkg in the sandbox, which that user can reach wherever the build lies
  // (a checkout in root's home, mode 700, is closed to everyone else).
  unsigned asUser = 0;
};

// Runs the binary with exactly these arguments, standard input empty.
RunResult RunProgram(const std::vector<std::string>& args, const RunOptions& options = {});
// The same for korvane-pkg.
RunResult RunPkg(const std::vector<std::string>& args, const RunOptions& options = {});

// A temporary folder with "settings" and "shots" in it; several runs may share one, so that
// the stored settings carry over from one run to the next.
class Sandbox {
 public:
  Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& Root() const { return root_; }
  std::string SettingsDir() const { return root_ + "/settings"; }
  std::string ShotsDir() const { return root_ + "/shots"; }
  std::string Shot(const std::string& name) const { return ShotsDir() + "/" + name + ".png"; }

  // `korvane --headless --settings S --shots D --script F` with args after them.
  RunResult Run(const std::string& script, const std::vector<std::string>& args = {},
                const RunOptions& options = {});

 private:
  std::string ProgramCopy();

  TempFolder temp_;
  std::string root_ = temp_.Path();
  int runs_ = 0;
};

// One headless run in a sandbox of its own.
RunResult RunKorvane(const std::string& script, const std::vector<std::string>& args = {},
                     const RunOptions& options = {});

}  // namespace korvane_test
