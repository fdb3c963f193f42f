// SPDX-License-Identifier: MIT
#pragma once
// A server a test runs beside itself (korvane-relay, redis-server): started with its standard
// error in a file, waited for until it says it is ready, and killed when the object goes.
#include <chrono>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace korvane_test {

class ServerProcess {
 public:
  // Starts program with args; its standard output and error go to one log file.
  ServerProcess(const std::string& program, const std::vector<std::string>& args);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // True once the log holds text, within the timeout.
  bool WaitFor(const std::string& text,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
  // The port of korvane-relay's "listening on ADDR:PORT" line, waited for; 0 when none came.
  int RelayPort(std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
  std::string Log() const;
  int Pid() const { return pid_; }
  void Signal(int signal);
  // Waits for the process to exit, within the timeout: its exit status, or -1.
  int Wait(std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

 private:
  TempFolder folder_;
  std::string log_;
  int pid_ = -1;
  bool exited_ = false;
};

// A free TCP port of the loopback address, as the system hands one out just now.
int FreePort();
// Whether the loopback address's port can be bound just now.
bool PortIsFree(int port);

}  // namespace korvane_test
