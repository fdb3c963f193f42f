// SPDX-License-Identifier: MIT
#include "support/run_korvane.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// Starts a binary as a child process, feeds its input, gathers its output, exit status and peak
// memory, and turns the state lines it prints into maps that tests can query. The runs all go
// through Spawn: RunProgram and RunPkg give it a binary and no input, while Sandbox::Run adds the
// headless options and passes the script as a file or on standard input. One deadline covers both
// the exchange over the pipes and the wait for the child's end.
extern char** environ;

namespace korvane_test {
namespace {

// A newline at the end of the text adds no empty line, and a last line without one is kept.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void SkipBlanks(const std::string& text, size_t& at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
}

// Expects at on the opening quote and leaves it just past the closing one. A backslash only makes
// the next character literal: \" gives a quote, but \n gives the letter n.
bool ParseString(const std::string& text, size_t& at, std::string* out) {
  if (at >= text.size() || text[at] != '"') return false;
  out->clear();
  for (++at; at < text.size(); ++at) {
    if (text[at] == '"') {
      ++at;
      return true;
    }
    if (text[at] == '\\') {
      if (++at >= text.size()) return false;
    }
    out->push_back(text[at]);
  }
  return false;
}

// Writes the script where the program can read it and gives back the path.
std::string WriteScript(const std::string& folder, int run, const std::string& script) {
  const std::string path = folder + "/script-" + std::to_string(run) + ".txt";
  // The temporary stream closes at the end of this statement, so the script is flushed before the
  // child starts.
  std::ofstream(path, std::ios::binary) << script;
  return path;
}

// Feeds input to the child's stdin, collects its stdout and stderr, and waits for its end.
RunResult Spawn(const std::vector<std::string>& args, const std::string& input,
                const RunOptions& options) {
  RunResult result;
  signal(SIGPIPE, SIG_IGN);  // a child that exits without reading its input is no failure here
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return result;
  }

  std::vector<std::string> envText;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    // Names that options.environment sets are left out here and appended below, so the child does
    // not get two values for one name. A name that is also in unset still gets its new value.
    if (options.environment.count(name) != 0) continue;
    if (std::find(options.unset.begin(), options.unset.end(), name) != options.unset.end()) {
      continue;
    }
    envText.push_back(entry);
  }
  for (const auto& [name, value] : options.environment) envText.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  // These pointers borrow from args and envText, which must stay unchanged until execve.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return result;
  }
  if (pid == 0) {
    dup2(in[0], 0);
    if (!options.stdinFile.empty()) {
      // The file takes the place of the pipe. Its own descriptor closes at execve, but the copy
      // dup2 makes on 0 stays open.
      const int file = open(options.stdinFile.c_str(), O_RDONLY | O_CLOEXEC);
      if (file < 0) _exit(126);
      dup2(file, 0);
    }
    dup2(out[1], 1);
    if (!options.stdoutFile.empty()) {
      const int file = open(options.stdoutFile.c_str(), O_WRONLY | O_CLOEXEC);
      if (file < 0) _exit(126);
      dup2(file, 1);
    }
    dup2(err[1], 2);
    // If the child kept in[1], it would hold its own input open and never see the end of it.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    // The group goes first: once setuid has given up root, setgid would no longer be allowed.
    if (options.asUser != 0 && (setgid(options.asUser) != 0 || setuid(options.asUser) != 0)) {
      _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // The parent must drop the child's ends: while it held out[1] or err[1], the reads below would
  // never reach end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (options.started) options.started(pid);

  // The child may fill its output pipes before it reads all its input, so do both at once.
  size_t written = 0;
  int inFd = in[1];
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  } else {
    // A blocking write of a large input could stall the parent while the child waits for its full
    // output pipe to be drained.
    fcntl(inFd, F_SETFL, O_NONBLOCK);
  }
  std::string stdoutText;
  int outFd = out[0], errFd = err[0];
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  // Runs until both outputs reach end of file, which may come before or after the child's exit.
  while (outFd >= 0 || errFd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    // poll skips negative descriptors and leaves their revents at 0, so a closed stream keeps its
    // slot and is ignored.
    pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {inFd, POLLOUT, 0}};
    // After an interruption revents still holds the zeros set above, so this pass moves nothing
    // and the next one works out the time left again.
    if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
      int& fd = i == 0 ? outFd : errFd;
      // Any event counts, not just POLLIN: a hang-up also has to reach read, whose 0 closes the
      // stream.
      if (fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? stdoutText : result.stderrText).append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fd);
        fd = -1;
      }
    }
    if (inFd >= 0 && fds[2].revents != 0) {
      const ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      // A partial write leaves the rest for later passes. An error, such as EPIPE when the child
      // has closed its input, ends the feeding without failing the run.
      if (n < 0 || written == input.size()) {
        close(inFd);
        inFd = -1;
      }
    }
  }
  for (int fd : {inFd, outFd, errFd}) {
    if (fd >= 0) close(fd);
  }

  int status = 0;
  rusage usage{};
  for (;;) {
    // The child can close its outputs and keep running, so the wait polls and still applies the
    // deadline. wait4 gives the resource usage of this child alone.
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    // timedOut also records that SIGKILL has been sent, so it is not sent twice.
    if (done == 0 && std::chrono::steady_clock::now() >= deadline && !result.timedOut) {
      result.timedOut = true;
      kill(pid, SIGKILL);
    }
    if (done == 0) usleep(1000);
  }
  // A child that exits just as its time runs out still counts as timed out and keeps -1.
  if (WIFEXITED(status) && !result.timedOut) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.peakMemoryKb = usage.ru_maxrss;

  result.stdoutLines = SplitLines(stdoutText);
  for (const auto& line : result.stdoutLines) {
    StateLine state;
    // Lines that do not parse are no error; they remain in stdoutLines.
    if (ParseStateLine(line, &state)) result.states.push_back(state);
  }
  return result;
}

}  // namespace

int64_t StateLine::Int(const std::string& key) const {
  const auto it = values.find(key);
  if (it == values.end()) {
    ADD_FAILURE() << "state line has no \"" << key << "\"";
    return -1;
  }
  char* end = nullptr;
  const long long value = std::strtoll(it->second.c_str(), &end, 10);
  // The parser takes any run of digits and minus signs, so a value like 12-3 is caught here:
  // strtoll stops at the second part and *end is '-'.
  if (it->second.empty() || *end != '\0') {
    ADD_FAILURE() << "state field \"" << key << "\" is not a number: " << it->second;
    return -1;
  }
  return value;
}

std::string StateLine::Text(const std::string& key) const {
  const auto it = values.find(key);
  if (it == values.end()) {
    ADD_FAILURE() << "state line has no \"" << key << "\"";
    return "";
  }
  return it->second;
}

bool ParseStateLine(const std::string& line, StateLine* state) {
  // On failure the map may still hold the fields read before the bad one.
  state->values.clear();
  size_t at = 0;
  SkipBlanks(line, at);
  if (at >= line.size() || line[at++] != '{') return false;
  SkipBlanks(line, at);
  if (at < line.size() && line[at] == '}') return true;
  for (;;) {
    std::string key, value;
    SkipBlanks(line, at);
    if (!ParseString(line, at, &key)) return false;
    SkipBlanks(line, at);
    if (at >= line.size() || line[at++] != ':') return false;
    SkipBlanks(line, at);
    if (at < line.size() && line[at] == '"') {
      if (!ParseString(line, at, &value)) return false;
    } else {
      const size_t start = at;
      // Only whole numbers pass: 1.5 stops at the dot, which is neither a comma nor a closing
      // brace, and true or null leaves at on start. Both make the line fail.
      while (at < line.size() &&
             (std::isdigit(static_cast<unsigned char>(line[at])) || line[at] == '-')) {
        ++at;
      }
      if (at == start) return false;
      value = line.substr(start, at - start);
    }
    // When a key appears twice, the later value wins.
    state->values[key] = value;
    SkipBlanks(line, at);
    if (at >= line.size()) return false;
    if (line[at] == '}') {
      ++at;
      SkipBlanks(line, at);
      return at == line.size();
    }
    if (line[at++] != ',') return false;
  }
}

RunResult RunProgram(const std::vector<std::string>& args, const RunOptions& options) {
  // The binary comes first because Spawn executes argv[0] through execve, which does not search
  // PATH.
  std::vector<std::string> full = {KORVANE_BINARY};
  full.insert(full.end(), args.begin(), args.end());
  return Spawn(full, "", options);
}

RunResult RunPkg(const std::vector<std::string>& args, const RunOptions& options) {
  std::vector<std::string> full = {KORVANE_PKG_BINARY};
  full.insert(full.end(), args.begin(), args.end());
  return Spawn(full, "", options);
}

Sandbox::Sandbox() {
  // Made before the first run, so the program can be given both folders as existing paths.
  std::filesystem::create_directories(SettingsDir());
  std::filesystem::create_directories(ShotsDir());
}

// The game and its Data.pkg copied into the sandbox, readable by everyone, for a run as
// another user; the path of the copy.
std::string Sandbox::ProgramCopy() {
  namespace fs = std::filesystem;
  const fs::path folder = root_ + "/program";
  const fs::path program = folder / "korvane";
  // Later runs in the same sandbox reuse the first copy.
  if (fs::exists(program)) return program.string();
  fs::create_directories(folder);
  fs::copy_file(KORVANE_BINARY, program);
  fs::copy_file(KORVANE_BUILD_DIR "/Data.pkg", folder / "Data.pkg");
  const fs::perms reach = fs::perms::group_exec | fs::perms::others_exec;
  // Execute permission alone lets other users pass through the root to a known path without
  // listing it; add keeps the permissions already there.
  fs::permissions(root_, reach, fs::perm_options::add);
  // Replaces the folder's permissions with 0755: 7 for the owner, read and execute (5) for group
  // and others.
  fs::permissions(folder, fs::perms::owner_all | reach | fs::perms::group_read |
                              fs::perms::others_read);
  fs::permissions(program, fs::perms::owner_all | reach | fs::perms::group_read |
                               fs::perms::others_read);
  return program.string();
}

RunResult Sandbox::Run(const std::string& script, const std::vector<std::string>& args,
                       const RunOptions& options) {
  const std::string program = options.asUser != 0 ? ProgramCopy() : KORVANE_BINARY;
  // "--script" stands last because the next element pushed is its value, a path or "-".
  std::vector<std::string> full = {program, "--headless", "--settings", SettingsDir(),
                                   "--shots",      ShotsDir(),   "--script"};
  // Counted before use, so the first script is script-1.txt and runs sharing a sandbox do not
  // overwrite each other's scripts.
  ++runs_;
  full.push_back(options.scriptOnStdin ? "-" : WriteScript(root_, runs_, script));
  full.insert(full.end(), args.begin(), args.end());
  return Spawn(full, options.scriptOnStdin ? script : "", options);
}

RunResult RunKorvane(const std::string& script, const std::vector<std::string>& args,
                     const RunOptions& options) {
  // The sandbox ends with this call, so a test that needs its shots or settings afterwards must
  // hold a Sandbox itself.
  Sandbox sandbox;
  return sandbox.Run(script, args, options);
}

}  // namespace korvane_test
