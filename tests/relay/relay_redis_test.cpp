// SPDX-License-Identifier: MIT
// Relays on Redis: one room served by two relays, a relay killed and Redis restarted mid-match,
// and a Redis Cluster holding rooms on its three nodes. Each test starts its own Redis.
#include <signal.h>

#include <cstdio>
#include <thread>

#include "relay_fixture.h"
#include "support/redis_servers.h"
#include "support/server_process.h"

namespace relay_test {
namespace {

using korvane_test::Redis;
using korvane_test::RedisCluster;

TEST(RelayRedis, TwoRelaysServeOneRoom) {
  Redis redis;
  Relay one({"--redis", redis.Url()});
  Relay two({"--redis", redis.Url()});
  Match match = StartMatch(one.Port(), two.Port());
  match.Move(1, 4);
  match.Move(2, 0);
  // A refusal on one relay leaves the room as the other sees it.
  match.two->Send(MoveMessage(4, match.version));
  EXPECT_EQ(Expect<online::Refused>(*match.two).reason, "not your turn");
  EXPECT_EQ(Expect<online::State>(*match.two).hash, online::RulesHash(match.rules));
  match.Move(1, 3);
  match.Move(2, 1);
  match.Move(1, 5);
  EXPECT_EQ(match.rules.scoreOne, 1);
  match.Next(2);
}

TEST(RelayRedis, AGameOfARelayKilledMidMatchResumesThroughTheOther) {
  Redis redis;
  auto one = std::make_unique<Relay>(std::vector<std::string>{"--redis", redis.Url()});
  Relay two({"--redis", redis.Url()});
  Match match = StartMatch(one->Port(), two.Port());
  match.Move(1, 4);
  one->Process().Signal(SIGKILL);
  EXPECT_TRUE(match.one->Closed());
  // The friend plays on meanwhile: the room lives in Redis.
  match.two->Send(MoveMessage(0, match.version));
  ASSERT_EQ(online::ApplyMove(match.rules, 2, 0), std::nullopt);
  match.version += 1;
  EXPECT_EQ(Expect<online::Event>(*match.two).version, match.version);
  match.one = std::make_unique<WsClient>(two.Port());
  match.one->Send(Resume(match.welcomeOne.code, match.welcomeOne.token, match.version - 1));
  Expect<online::Welcome>(*match.one);
  const online::Event missed = Expect<online::Event>(*match.one);
  EXPECT_EQ(missed.kind, "move");
  EXPECT_EQ(missed.cell, 0);
  EXPECT_EQ(missed.hash, online::RulesHash(match.rules));
  match.Move(1, 3);
  match.Move(2, 1);
  match.Move(1, 5);
  EXPECT_EQ(match.rules.scoreOne, 1);
}

TEST(RelayRedis, RedisRestartedMidMatchIsToldNeverASilentFreeze) {
  Redis redis;
  Relay one({"--redis", redis.Url()});
  Relay two({"--redis", redis.Url()});
  Match match = StartMatch(one.Port(), two.Port());
  match.Move(1, 4);
  redis.Kill();
  // Both games hear it from their relays at once, without playing.
  for (int seat = 1; seat <= 2; ++seat) {
    EXPECT_EQ(Expect<online::Error>(match.Of(seat)).code, "busy") << seat;
  }
  EXPECT_EQ(HttpGet(one.Port(), "/healthz").status, 503);
  redis.Start();
  // Redis kept nothing: a game that comes back learns that its room is gone.
  bool told = false;
  for (int attempt = 0; attempt < 50 && !told; ++attempt) {
    WsClient back(one.Port());
    back.Send(Resume(match.welcomeOne.code, match.welcomeOne.token, match.version));
    const online::Error error = Expect<online::Error>(back);
    told = error.code == "no room";
    if (!told) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(told);
  EXPECT_EQ(HttpGet(one.Port(), "/healthz").status, 200);
  // And a new match plays.
  Match again = StartMatch(two.Port(), one.Port());
  again.Move(1, 0);
}

TEST(RelayRedis, AClusterHoldsRoomsOnAllItsNodes) {
  RedisCluster cluster;
  // The relays know one node each; the others they learn from the cluster.
  Relay one({"--redis", "redis://127.0.0.1:" + std::to_string(cluster.Port(0))});
  Relay two({"--redis", "redis://127.0.0.1:" + std::to_string(cluster.Port(2))});
  std::vector<Match> matches;
  for (int room = 0; room < 12; ++room) {
    matches.push_back(StartMatch(one.Port(), two.Port()));
    matches.back().Move(1, room % 9);
  }
  int nodesWithRooms = 0;
  for (size_t node = 0; node < 3; ++node) {
    const int keys = std::atoi(cluster.Cli(cluster.Port(node), "DBSIZE").c_str());
    if (keys > 0) nodesWithRooms += 1;
  }
  // Twelve random codes all on one node of three: about one chance in 60,000.
  EXPECT_GE(nodesWithRooms, 2);
  for (Match& match : matches) match.Move(2, (match.rules.board[0] == 0) ? 0 : 1);
}

}  // namespace
}  // namespace relay_test
