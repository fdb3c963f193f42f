// SPDX-License-Identifier: MIT
#include "relay_fixture.h"

namespace relay_test {

using online::ClientMessage;
using online::Request;

// Starts a relay process for a test and plays both seats of a room against it while keeping a
// local copy of the rules. StartMatch seats two clients and reads the join event at each, which
// leaves version at 1. Move and Next then send a request with the current version, apply the same
// step to the local rules, raise version by one and compare the event that both seats get. Both
// clients must be read at every step, or a later Expect would meet a leftover message.
Relay::Relay(std::vector<std::string> args) {
  args.insert(args.begin(), {"--listen", "127.0.0.1:0"});
  process_ = std::make_unique<korvane_test::ServerProcess>(KORVANE_RELAY_BINARY, args);
  port_ = process_->RelayPort();
  EXPECT_NE(port_, 0) << "the relay did not start: " << process_->Log();
}

ClientMessage Join(const std::string& code) {
  ClientMessage m;
  m.type = Request::kJoin;
  m.protocol = online::kProtocolVersion;
  m.code = code;
  return m;
}

ClientMessage Resume(const std::string& code, const std::string& token, uint64_t version) {
  ClientMessage m = Join(code);
  m.type = Request::kResume;
  m.token = token;
  m.version = version;
  return m;
}

ClientMessage MoveMessage(int cell, uint64_t version) {
  ClientMessage m;
  m.type = Request::kMove;
  m.cell = cell;
  m.version = version;
  return m;
}

Match StartMatch(int port, int friendPort) {
  Match match;
  match.one = std::make_unique<WsClient>(port);
  ClientMessage create;
  create.type = Request::kCreate;
  create.protocol = online::kProtocolVersion;
  match.one->Send(create);
  match.welcomeOne = Expect<online::Welcome>(*match.one);
  EXPECT_EQ(match.welcomeOne.seat, 1);
  EXPECT_EQ(match.welcomeOne.markOneStarts, 1);
  match.two = std::make_unique<WsClient>(friendPort != 0 ? friendPort : port);
  match.two->Send(Join(match.welcomeOne.code));
  match.welcomeTwo = Expect<online::Welcome>(*match.two);
  EXPECT_EQ(match.welcomeTwo.seat, 2);
  EXPECT_NE(match.welcomeTwo.token, match.welcomeOne.token);
  for (int seat = 1; seat <= 2; ++seat) {
    const online::Event join = Expect<online::Event>(match.Of(seat));
    EXPECT_EQ(join.kind, "join");
    EXPECT_EQ(join.version, 1u);
    EXPECT_EQ(join.hash, online::RulesHash(match.rules));
  }
  match.version = 1;
  return match;
}

void Match::Move(int seat, int cell) {
  // The request carries the version before the move and the event the one after it: the first move
  // of a match goes out with 1 and comes back as 2.
  Of(seat).Send(MoveMessage(cell, version));
  // A failed ASSERT returns from Move alone, before version is raised, and the calling test runs
  // on.
  ASSERT_EQ(online::ApplyMove(rules, seat, cell), std::nullopt);
  version += 1;
  for (int s = 1; s <= 2; ++s) {
    const online::Event event = Expect<online::Event>(Of(s));
    EXPECT_EQ(event.kind, "move");
    EXPECT_EQ(event.cell, cell);
    EXPECT_EQ(event.seat, seat);
    EXPECT_EQ(event.version, version);
    EXPECT_EQ(event.hash, online::RulesHash(rules)) << online::RulesText(rules);
  }
}

void Match::Next(int seat) {
  ClientMessage next;
  next.type = Request::kNext;
  next.version = version;
  Of(seat).Send(next);
  ASSERT_EQ(online::ApplyNext(rules, seat), std::nullopt);
  version += 1;
  for (int s = 1; s <= 2; ++s) {
    const online::Event event = Expect<online::Event>(Of(s));
    EXPECT_EQ(event.kind, "next");
    EXPECT_EQ(event.version, version);
    EXPECT_EQ(event.hash, online::RulesHash(rules)) << online::RulesText(rules);
  }
}

}  // namespace relay_test
