// SPDX-License-Identifier: MIT
#pragma once
// Redis for the tests of online matches: one redis-server on a Unix socket of a folder of its
// own, or the three masters of a Redis Cluster on free ports; neither keeps anything on disk.
#include <memory>
#include <string>
#include <vector>

#include "support/server_process.h"
#include "support/temp_folder.h"

namespace korvane_test {

inline constexpr char kRedisServer[] = "/usr/bin/redis-server";
inline constexpr char kRedisCli[] = "/usr/bin/redis-cli";

class Redis {
 public:
  Redis() { Start(); }
  std::string Url() const { return "unix://" + socket_; }
  void Kill() { server_.reset(); }
  // Starts it again, holding nothing; a test failure when it does not come up.
  void Start();

 private:
  TempFolder folder_;
  std::string socket_ = folder_.Path("redis.sock");
  std::unique_ptr<ServerProcess> server_;
};

class RedisCluster {
 public:
  RedisCluster();
  bool Ready() const;
  // What redis-cli prints for the command sent to the node at port.
  std::string Cli(int port, const std::string& command) const;
  int Port(size_t i) const { return ports_[i]; }

 private:
  TempFolder folder_;
  std::vector<int> ports_;
  std::vector<std::unique_ptr<ServerProcess>> servers_;
};

// What the shell command prints on standard output.
std::string RunCommand(const std::string& command);

}  // namespace korvane_test
