// SPDX-License-Identifier: MIT
#pragma once
// A small raw WebSocket client for the relay's tests: it sends whatever a test wants, well
// formed or not, and every wait is bounded.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "online/protocol.h"

namespace relay_test {

class WsClient {
 public:
  // Connects to ws://127.0.0.1:port/relay, with an Origin header when origin is not empty.
  explicit WsClient(int port, const std::string& origin = "");
  ~WsClient();
  WsClient(const WsClient&) = delete;
  WsClient& operator=(const WsClient&) = delete;

  bool Connected() const;
  void SendText(const std::string& text);
  void SendBinary(const std::string& bytes);
  void Send(const online::ClientMessage& message) { SendText(online::Encode(message)); }
  // The next message; none when the connection closed or nothing came within the timeout.
  std::optional<std::string> Receive(
      std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  // The next message parsed; a test failure when it is not a relay message.
  std::optional<online::RelayMessage> Next(
      std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  // True once the relay closed the connection, within the timeout.
  bool Closed(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// GET path of 127.0.0.1:port: the status and body, or status 0 when it could not be asked.
struct HttpAnswer {
  int status = 0;
  std::string body;
};
HttpAnswer HttpGet(int port, const std::string& path);

}  // namespace relay_test
