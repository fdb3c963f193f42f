// SPDX-License-Identifier: MIT
// Two headless games play whole online matches against each other through korvane-relay, on
// this machine only: the relay's embedded store, or Redis (started here, on a Unix socket in
// a temporary folder) behind two relays with a game on each. Both games must see the same
// moves and scores, and each one's recording must replay offline to its own trace.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/cells.h"
#include "support/redis_servers.h"
#include "support/run_korvane.h"
#include "support/server_process.h"

namespace korvane_test {
namespace {

const std::string kRelay = std::string(KORVANE_BUILD_DIR) + "/korvane-relay";
constexpr auto kBound = std::chrono::milliseconds(90000);

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using Process = std::unique_ptr<ServerProcess>;

// The word after text in the process's output once it is there; empty after the bound.
std::string AwaitAfter(const ServerProcess& process, const std::string& text) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    const std::string log = process.Log();
    if (const size_t at = log.find(text); at != std::string::npos) {
      const size_t from = at + text.size();
      const size_t stop = log.find_first_of(" \n", from);
      if (stop != std::string::npos) return log.substr(from, stop - from);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return {};
}

// One round: the cells in the order they are played, the round's starter first.
using Round = std::vector<int>;

// A seat's script for the match: its own moves as taps, the friend's as waits for them; seat
// 1 taps every next, after the win ramp.
std::string SeatScript(int seat, const std::vector<Round>& rounds) {
  std::string s = seat == 1 ? "wait-friend\nwait 6000\n" : "wait 6000\n";
  int starter = 1;
  for (const Round& round : rounds) {
    int mark = starter;
    bool first = true;
    for (int cell : round) {
      if (mark == seat) {
        s += first ? "wait 600\n" : "wait 100\n";
        s += "tap " + std::to_string(CellX(cell)) + " " + std::to_string(CellY(cell)) + "\n";
      } else {
        s += "wait-friend\n";
      }
      first = false;
      mark = 3 - mark;
    }
    s += seat == 1 ? "wait 1500\ntap 120 160\n" : "wait-friend\n";
    starter = 3 - starter;
  }
  return s + "wait 600\nstate\n";
}

// The trace's moves and round outcomes, without their ticks: what both games must agree on.
std::vector<std::string> MovesAndScores(const std::string& trace) {
  std::vector<std::string> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"event\":\"move\"") == std::string::npos &&
        line.find("\"event\":\"round\"") == std::string::npos) {
      continue;
    }
    lines.push_back(line.substr(line.find(',') + 1));
  }
  return lines;
}

// The game's own events of a trace: everything but the online ones.
std::string GameEvents(const std::string& trace) {
  std::string kept;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"event\":\"online\"") == std::string::npos) kept += line + "\n";
  }
  return kept;
}

// A relay on a free port, a scripted game's pace allowed; its address once it listens.
std::string StartRelay(Process* relay, std::vector<std::string> args) {
  // A scripted game plays a whole match in well under a second: far beyond a player's rate.
  args.insert(args.end(), {"--listen", "127.0.0.1:0", "--messages-per-second", "1000"});
  *relay = std::make_unique<ServerProcess>(kRelay, args);
  const int port = (*relay)->RelayPort();
  return port == 0 ? "" : "ws://127.0.0.1:" + std::to_string(port);
}

// What befalls the match once both games have made a move.
enum class Trouble {
  kNone,
  kRelayKilled,    // both games' relay, by SIGKILL: they resume through the other
  kGameStopped,    // the joining game, by SIGSTOP, for longer than the grace time
  kRedisRestarted  // Redis, killed and started again empty
};

enum class Store {
  kEmbedded,  // one relay on its own store
  kRedis,     // two relays on one Redis
  kCluster,   // two relays on a Redis Cluster of three masters, each knowing another node
};

struct MatchCase {
  const char* name;
  Store store;
  std::vector<Round> rounds;
  int scoreOne;
  int scoreTwo;
  Trouble trouble = Trouble::kNone;
};

// The moves a relay has applied, from its /metrics; -1 when it does not answer.
int MovesOn(const std::string& relay) {
  const std::string port = relay.substr(relay.rfind(':') + 1);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(std::stoi(port)));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = "GET /metrics HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) reply.append(buffer, size_t(n));
    }
  }
  close(fd);
  const std::string name = "\nkorvane_relay_moves_total ";
  const size_t at = reply.find(name);
  return at == std::string::npos ? -1 : std::stoi(reply.substr(at + name.size()));
}

// Waits, within the bound, until the relay has applied this many moves.
bool AwaitMoves(const std::string& relay, int moves) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    if (MovesOn(relay) >= moves) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class OnlineMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(OnlineMatch, BothGamesSeeTheSameMatchAndEachRecordingReplaysIt) {
  const MatchCase& c = GetParam();
  ASSERT_EQ(access(kRelay.c_str(), X_OK), 0) << kRelay << " is not built";
  // A stopped game is found by its unanswered pings (30 s), then has a second to come back.
  std::vector<std::string> relayArgs = {"--grace-ms", "1000"};
  std::optional<Redis> redis;
  std::optional<RedisCluster> cluster;
  std::vector<std::string> relayOneArgs = relayArgs, relayTwoArgs = relayArgs;
  if (c.store != Store::kEmbedded) {
    ASSERT_EQ(access(kRedisServer, X_OK), 0) << "redis-server is not installed";
  }
  if (c.store == Store::kRedis) {
    redis.emplace();
    relayOneArgs.insert(relayOneArgs.end(), {"--redis", redis->Url()});
    relayTwoArgs.insert(relayTwoArgs.end(), {"--redis", redis->Url()});
  } else if (c.store == Store::kCluster) {
    cluster.emplace();
    relayOneArgs.insert(relayOneArgs.end(),
                        {"--redis", "redis://127.0.0.1:" + std::to_string(cluster->Port(0))});
    relayTwoArgs.insert(relayTwoArgs.end(),
                        {"--redis", "redis://127.0.0.1:" + std::to_string(cluster->Port(2))});
  }
  Process relayOne, relayTwo;
  const std::string one = StartRelay(&relayOne, relayOneArgs);
  ASSERT_FALSE(one.empty()) << relayOne->Log();
  std::string two = one;
  if (c.store != Store::kEmbedded) {
    two = StartRelay(&relayTwo, relayTwoArgs);
    ASSERT_FALSE(two.empty()) << relayTwo->Log();
  }

  Sandbox sandbox;
  const std::string root = sandbox.Root();
  std::vector<Process> games;
  for (int seat = 1; seat <= 2; ++seat) {
    const std::string n = std::to_string(seat);
    std::ofstream(root + "/seat" + n + ".txt") << SeatScript(seat, c.rounds);
  }
  auto game = [&](int seat, const std::vector<std::string>& online) {
    const std::string n = std::to_string(seat);
    std::vector<std::string> args = {"--headless",
                                     "--settings",
                                     root + "/settings" + n,
                                     "--script",
                                     root + "/seat" + n + ".txt",
                                     "--trace",
                                     root + "/seat" + n + ".trace",
                                     "--record",
                                     root + "/seat" + n + ".rec"};
    args.insert(args.end(), online.begin(), online.end());
    return std::make_unique<ServerProcess>(KORVANE_BINARY, args);
  };
  // Each game has the other relay to resume through; when the relay is to be killed, both
  // play on it.
  const std::string joinersRelay = c.trouble == Trouble::kRelayKilled ? one : two;
  games.push_back(game(1, {"--online", "--relay", one, "--relay", two}));
  const std::string code = AwaitAfter(*games[0], "korvane: room ");
  ASSERT_EQ(code.size(), 8u) << games[0]->Log();
  games.push_back(game(
      2, {"--online", code, "--relay", joinersRelay, "--relay", joinersRelay == one ? two : one}));
  if (c.trouble != Trouble::kNone) {
    // The joining game stopped while the maker waits for its move: the match is mid-way.
    ASSERT_TRUE(AwaitMoves(one, 2)) << games[0]->Log();
    games[1]->Signal(SIGSTOP);
    if (c.trouble == Trouble::kRelayKilled) {
      relayOne->Signal(SIGKILL);
    } else if (c.trouble == Trouble::kRedisRestarted) {
      redis->Kill();
      redis->Start();
    } else {
      // Found away once its pings go unanswered, then gone after the grace time.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (games[0]->Log().find("the match ended") == std::string::npos &&
             std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    games[1]->Signal(SIGCONT);
  }
  for (auto& g : games) EXPECT_EQ(g->Wait(kBound), 0) << g->Log();
  if (c.trouble == Trouble::kGameStopped || c.trouble == Trouble::kRedisRestarted) {
    // Told, never frozen: each game either finished the match or heard that it ended.
    for (int seat = 1; seat <= 2; ++seat) {
      const std::string trace = ReadAll(root + "/seat" + std::to_string(seat) + ".trace");
      const std::vector<std::string> moves = MovesAndScores(trace);
      const bool finished = !moves.empty() && (moves.back().find("Two\":3}") != std::string::npos ||
                                               moves.back().find("One\":3,") != std::string::npos);
      EXPECT_TRUE(finished || trace.find("\"what\":\"end\"") != std::string::npos)
          << "seat " << seat << games[static_cast<size_t>(seat - 1)]->Log();
    }
    if (c.trouble == Trouble::kGameStopped) {
      EXPECT_NE(games[0]->Log().find("the friend is away"), std::string::npos) << games[0]->Log();
      EXPECT_NE(games[1]->Log().find("the match"), std::string::npos) << games[1]->Log();
    }
    return;
  }

  const std::string traceOne = ReadAll(root + "/seat1.trace");
  const std::string traceTwo = ReadAll(root + "/seat2.trace");
  if (c.trouble == Trouble::kRelayKilled) {
    // Both lost the relay mid-match, and resumed through the other with nothing lost.
    EXPECT_NE(traceOne.find("\"what\":\"lost\""), std::string::npos);
    EXPECT_NE(traceTwo.find("\"what\":\"lost\""), std::string::npos);
  }
  const std::vector<std::string> moves = MovesAndScores(traceOne);
  EXPECT_EQ(moves, MovesAndScores(traceTwo));
  ASSERT_FALSE(moves.empty());
  std::string score = ",\"scoreOne\":" + std::to_string(c.scoreOne) +
                      ",\"scoreTwo\":" + std::to_string(c.scoreTwo) + "}";
  EXPECT_TRUE(moves.back().ends_with(score)) << moves.back();
  for (int seat = 1; seat <= 2; ++seat) {
    const std::string n = std::to_string(seat);
    const RunResult replay =
        RunProgram({"--headless", "--settings", root + "/replay" + n, "--script",
                    root + "/seat" + n + ".rec", "--trace", root + "/replay" + n + ".trace"});
    EXPECT_EQ(replay.exitStatus, 0) << replay.stderrText;
    EXPECT_EQ(GameEvents(ReadAll(root + "/replay" + n + ".trace")),
              GameEvents(ReadAll(root + "/seat" + n + ".trace")))
        << "seat " << seat << ", recorded as:\n"
        << ReadAll(root + "/seat" + n + ".rec") << games[static_cast<size_t>(seat - 1)]->Log();
  }
}

// Mark 1 begins rounds 1, 3 and 5, mark 2 rounds 2 and 4.
const Round kOneBeginsOneWins = {0, 3, 1, 4, 2};           // mark 1's top row
const Round kOneBeginsTwoWins = {0, 4, 1, 2, 8, 6};        // mark 2's diagonal 2 4 6
const Round kOneBeginsDraw = {4, 0, 8, 2, 1, 7, 6, 3, 5};  // a full board, no line
const Round kTwoBeginsTwoWins = {3, 0, 4, 1, 5};           // mark 2's middle row
const Round kTwoBeginsOneWins = {4, 0, 8, 1, 5, 2};        // mark 1's top row

INSTANTIATE_TEST_SUITE_P(
    Outcomes, OnlineMatch,
    ::testing::Values(MatchCase{"one_wins_three_nil",
                                Store::kRedis,
                                {kOneBeginsOneWins, kTwoBeginsOneWins, kOneBeginsOneWins},
                                3,
                                0},
                      MatchCase{"one_wins_three_two",
                                Store::kRedis,
                                {kOneBeginsOneWins, kTwoBeginsTwoWins, kOneBeginsTwoWins,
                                 kTwoBeginsOneWins, kOneBeginsOneWins},
                                3,
                                2},
                      MatchCase{
                          "two_wins_after_a_draw",
                          Store::kRedis,
                          {kOneBeginsDraw, kTwoBeginsTwoWins, kOneBeginsTwoWins, kTwoBeginsTwoWins},
                          0,
                          3},
                      MatchCase{"embedded_store_one_relay",
                                Store::kEmbedded,
                                {kOneBeginsOneWins, kTwoBeginsTwoWins, kOneBeginsDraw,
                                 kTwoBeginsOneWins, kOneBeginsOneWins},
                                3,
                                1},
                      MatchCase{"three_two_on_a_redis_cluster",
                                Store::kCluster,
                                {kOneBeginsOneWins, kTwoBeginsTwoWins, kOneBeginsTwoWins,
                                 kTwoBeginsOneWins, kOneBeginsOneWins},
                                3,
                                2},
                      MatchCase{"relay_killed_mid_match",
                                Store::kRedis,
                                {kOneBeginsOneWins, kTwoBeginsTwoWins, kOneBeginsDraw,
                                 kTwoBeginsOneWins, kOneBeginsOneWins},
                                3,
                                1,
                                Trouble::kRelayKilled},
                      MatchCase{"redis_restarted_mid_match",
                                Store::kRedis,
                                {kOneBeginsOneWins, kTwoBeginsTwoWins, kOneBeginsDraw,
                                 kTwoBeginsOneWins, kOneBeginsOneWins},
                                3,
                                1,
                                Trouble::kRedisRestarted},
                      MatchCase{"game_stopped_past_the_grace_time",
                                Store::kRedis,
                                {kOneBeginsOneWins, kTwoBeginsTwoWins, kOneBeginsDraw,
                                 kTwoBeginsOneWins, kOneBeginsOneWins},
                                3,
                                1,
                                Trouble::kGameStopped}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane_test

namespace korvane_test {
namespace {

struct RefusalCase {
  const char* name;
  std::string script;
  std::vector<std::string> args;  // "RELAY" stands for a relay that listens
  const char* message;
};

class OnlineRefusal : public ::testing::TestWithParam<RefusalCase> {};

// An online run that cannot be played fails with a clear line and exit status 2.
TEST_P(OnlineRefusal, FailsWithItsReason) {
  const RefusalCase& c = GetParam();
  Process relay;
  const std::string listening = StartRelay(&relay, {});
  ASSERT_FALSE(listening.empty());
  std::vector<std::string> args = c.args;
  for (std::string& arg : args) {
    if (arg == "RELAY") arg = listening;
    if (arg == "NOBODY") arg = "ws://127.0.0.1:" + std::to_string(FreePort());
  }
  const RunResult result = RunKorvane(c.script, args);
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_NE(result.stderrText.find(c.message), std::string::npos) << result.stderrText;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, OnlineRefusal,
    ::testing::Values(
        RefusalCase{"wait_friend_offline", "wait-friend\n", {}, "needs an online match"},
        RefusalCase{"bad_code",
                    "wait 100\n",
                    {"--online", "K7Q2!", "--relay", "RELAY"},
                    "is no room's code"},
        RefusalCase{"no_such_room",
                    "wait-friend\n",
                    {"--online", "K7Q29XMD", "--relay", "RELAY"},
                    "the relay refused: no room"},
        RefusalCase{"no_relay_listening",
                    "wait-friend\n",
                    {"--online", "--relay", "NOBODY"},
                    "no relay answers"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane_test
