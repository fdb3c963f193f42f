// SPDX-License-Identifier: MIT
#pragma once
// A relay process of a test's own, and two games' seats in one of its rooms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "online/protocol.h"
#include "online/room_rules.h"
#include "support/server_process.h"
#include "ws_client.h"

namespace relay_test {

// korvane-relay on a free loopback port, with the test's options.
class Relay {
 public:
  explicit Relay(std::vector<std::string> args = {});
  int Port() const { return port_; }
  korvane_test::ServerProcess& Process() { return *process_; }

 private:
  std::unique_ptr<korvane_test::ServerProcess> process_;
  int port_ = 0;
};

// The message's kind, or a test failure (and a default one) when another came.
template <typename T>
T Expect(WsClient& client, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
  const std::optional<online::RelayMessage> message = client.Next(timeout);
  if (!message) {
    ADD_FAILURE() << "nothing came";
    return T{};
  }
  if (!std::holds_alternative<T>(*message)) {
    ADD_FAILURE() << "another message came: " << online::Encode(*message);
    return T{};
  }
  return std::get<T>(*message);
}

// A room whose two seats are taken, both having seen the join.
struct Match {
  std::unique_ptr<WsClient> one;
  std::unique_ptr<WsClient> two;
  online::Welcome welcomeOne;
  online::Welcome welcomeTwo;
  uint64_t version = 0;
  online::Rules rules;  // what both games hold, to check the relay's hashes against

  WsClient& Of(int seat) { return seat == 1 ? *one : *two; }
  // Sends a move from seat and expects its event at both: the version and the hash the
  // rules give.
  void Move(int seat, int cell);
  void Next(int seat);
};

// The maker on the relay at port, the friend on the one at friendPort (the same when 0).
Match StartMatch(int port, int friendPort = 0);
online::ClientMessage Join(const std::string& code);
online::ClientMessage Resume(const std::string& code, const std::string& token,
                             uint64_t version);
online::ClientMessage MoveMessage(int cell, uint64_t version);

}  // namespace relay_test
