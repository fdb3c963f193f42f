// SPDX-License-Identifier: MIT
#pragma once
// The network role: one WebSocket connection of text messages. The game uses it on its UI
// thread only: it sends, and takes what arrived as events, in order; whatever runs the
// connection (a background thread, the browser) only queues them.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct SocketEvent {
  enum class Kind {
    kOpen,     // the connection is up; messages sent before it go now, in order
    kMessage,  // one text message
    kClosed,   // the connection is gone (text: why); nothing follows
  };
  Kind kind = Kind::kClosed;
  std::string text;
};

class WebSocket {
 public:
  virtual ~WebSocket() = default;
  // Queues one text message; sent in order once the connection is open, dropped once closed.
  virtual void Send(std::string text) = 0;
  // Closes the connection; a closed event follows.
  virtual void Close() = 0;
  // What arrived since the last call, in order.
  virtual std::vector<SocketEvent> TakeEvents() = 0;
  // Waits in real time, at most ms, until an event is there to take; true when one is.
  virtual bool WaitForEvents(uint32_t ms) = 0;
};

using WebSocketPtr = std::unique_ptr<WebSocket>;

// Opens a connection to ws://HOST:PORT/PATH or wss://HOST:PORT/PATH; its first event says
// whether it opened. Through the connector the program installed; without one (a build that
// plays nothing online) every connection closes at once, saying so.
WebSocketPtr ConnectWebSocket(const std::string& url);
using WebSocketConnector = WebSocketPtr (*)(const std::string& url);
void SetWebSocketConnector(WebSocketConnector connector);

// Two ends joined in the process, already open: what one sends, the other takes. For tests.
std::pair<WebSocketPtr, WebSocketPtr> WebSocketPair();

// The parts of a ws:// or wss:// address; false when it is not one (the port is required).
struct SocketAddress {
  bool secure = false;
  std::string host;
  std::string port;
  std::string path;  // "/" when the address names none
};
[[nodiscard]] bool ParseSocketAddress(const std::string& url, SocketAddress* address);

}  // namespace platform
