// SPDX-License-Identifier: MIT
#include "support/redis_servers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace korvane_test {
namespace {

// A port for a node of a cluster: its bus listens 10000 higher, which must be free too.
int ClusterPort() {
  for (int attempt = 0; attempt < 200; ++attempt) {
    const int port = FreePort();
    // The bus port must stay within 65535: 55535 is the highest port that passes, with its bus at
    // 65535.
    if (port > 0 && port <= 55535 && PortIsFree(port + 10000)) return port;
  }
  ADD_FAILURE() << "no free port for a cluster node";
  return 0;
}

}  // namespace

void Redis::Start() {
  // To restart, call Kill first: the new process is created before the assignment releases the old
  // one, and both would use the same socket path.
  server_ = std::make_unique<ServerProcess>(
      kRedisServer, std::vector<std::string>{"--port", "0", "--unixsocket", socket_, "--save", "",
                                             "--appendonly", "no", "--dir", folder_.Path()});
  // Without its first letter the text fits both "Ready" and "ready".
  ASSERT_TRUE(server_->WaitFor("eady to accept connections")) << server_->Log();
}

RedisCluster::RedisCluster() {
  std::string nodes;
  for (int i = 0; i < 3; ++i) {
    ports_.push_back(ClusterPort());
    const std::string port = std::to_string(ports_.back());
    // The nodes share one folder, so each cluster config file carries its node's port in its name.
    servers_.push_back(std::make_unique<ServerProcess>(
        kRedisServer,
        std::vector<std::string>{"--port", port, "--bind", "127.0.0.1", "--cluster-enabled", "yes",
                                 "--cluster-config-file", folder_.Path("nodes-" + port + ".conf"),
                                 "--save", "", "--appendonly", "no", "--dir", folder_.Path()}));
    EXPECT_TRUE(servers_.back()->WaitFor("eady to accept connections")) << servers_.back()->Log();
    nodes += " 127.0.0.1:" + port;
  }
  // What redis-cli prints is dropped here; whether the cluster formed is judged by asking the
  // nodes below.
  RunCommand(std::string(kRedisCli) + " --cluster create" + nodes +
             " --cluster-replicas 0 --cluster-yes 2>&1");
  // Up to 100 pauses of 100 ms, so about 10 seconds plus the time the queries take.
  for (int attempt = 0; attempt < 100 && !Ready(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(Ready()) << "the cluster did not form";
}

bool RedisCluster::Ready() const {
  // One node can report ok before the others do, so all of them must agree.
  for (int port : ports_) {
    if (Cli(port, "CLUSTER INFO").find("cluster_state:ok") == std::string::npos) return false;
  }
  return true;
}

// The command becomes part of a shell line, so the caller quotes whatever the shell would
// interpret.
std::string RedisCluster::Cli(int port, const std::string& command) const {
  return RunCommand(std::string(kRedisCli) + " -p " + std::to_string(port) + " " + command +
                    " 2>&1");
}

// Standard error is not captured unless the command redirects it, as Cli does; the exit status is
// dropped, and a failed popen gives an empty string.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  return out;
}

}  // namespace korvane_test
