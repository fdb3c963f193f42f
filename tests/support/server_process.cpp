// SPDX-License-Identifier: MIT
#include "support/server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace korvane_test {

// Runs a program as a child process with its output in a log file, and judges its progress by
// polling that file. The constructor forks, WaitFor and RelayPort reread the log, and Wait
// collects the exit status. Once Wait has reaped the child, exited_ keeps Signal and the
// destructor off a pid the system may have given to another process.
ServerProcess::ServerProcess(const std::string& program, const std::vector<std::string>& args)
    : log_(folder_.Path("log")) {
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers reach into the strings of all, which must stay unchanged until execv; the null
  // ends the list.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    ADD_FAILURE() << log_ << ": " << std::strerror(errno);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // Both copies share one file offset, so output and errors append in turn. They survive execv,
    // while out itself closes there.
    dup2(out, 1);
    dup2(out, 2);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; Wait then gives 127.
    _exit(127);
  }
  close(out);
  if (pid_ < 0) ADD_FAILURE() << "fork: " << std::strerror(errno);
}

ServerProcess::~ServerProcess() {
  // The child is reaped before folder_ is destroyed, and its log with it.
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::string ServerProcess::Log() const {
  std::ifstream in(log_);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ServerProcess::WaitFor(const std::string& text, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (Log().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int ServerProcess::RelayPort(std::chrono::milliseconds timeout) {
  const std::string marker = "listening on ";
  if (!WaitFor(marker, timeout)) return 0;
  const std::string log = Log();
  const size_t at = log.find(marker) + marker.size();
  const std::string line = log.substr(at, log.find('\n', at) - at);
  const size_t colon = line.rfind(':');
  return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
}

void ServerProcess::Signal(int signal) {
  if (pid_ > 0 && !exited_) kill(pid_, signal);
}

// A timeout, a death by signal and a child already reaped all give -1.
int ServerProcess::Wait(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (pid_ > 0 && !exited_ && std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

namespace {

// Binds the loopback address's port (0: any) and gives the port bound, or 0.
int BindPort(int wanted) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(wanted));
  socklen_t size = sizeof address;
  int port = 0;
  // For a wanted port of 0 the system picks one, which getsockname reads back.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

}  // namespace

int FreePort() { return BindPort(0); }

// A failed bind gives 0, which differs from the port asked for.
bool PortIsFree(int port) { return BindPort(port) == port; }

}  // namespace korvane_test
