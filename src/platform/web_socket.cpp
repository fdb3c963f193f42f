// SPDX-License-Identifier: MIT
#include "platform/web_socket.h"

#include <charconv>
#include <condition_variable>
#include <mutex>

namespace platform {
namespace {

// The events of one end, filled by whoever runs the connection and taken on the UI thread.
class EventQueue {
 public:
  void Push(SocketEvent event) {
    {
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(event));
    }
    // Notified after the lock is released, so the woken thread does not have to wait for it.
    ready_.notify_all();
  }
  std::vector<SocketEvent> Take() {
    std::lock_guard lock(mutex_);
    // Leaves an empty vector behind, so each event is taken once and in order.
    return std::exchange(events_, {});
  }
  bool Wait(uint32_t ms) {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so an event already queued returns true at once.
    // The events stay for Take.
    return ready_.wait_for(lock, std::chrono::milliseconds(ms),
                           [this] { return !events_.empty(); });
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<SocketEvent> events_;
};

// A connection that never opens: the build has no network.
class NoSocket final : public WebSocket {
 public:
  NoSocket() { queue_.Push({SocketEvent::Kind::kClosed, "this build has no network"}); }
  void Send(std::string) override {}
  void Close() override {}
  std::vector<SocketEvent> TakeEvents() override { return queue_.Take(); }
  bool WaitForEvents(uint32_t ms) override { return queue_.Wait(ms); }

 private:
  EventQueue queue_;
};

WebSocketPtr NoConnector(const std::string&) { return std::make_unique<NoSocket>(); }
// Never null, as SetWebSocketConnector puts NoConnector in place of null, so ConnectWebSocket
// calls it unchecked.
WebSocketConnector connector = NoConnector;

// Both ends of a pair share the link; either may go first.
struct PairLink {
  // Held while pushing too, so no message lands behind a closed event. It is locked before a
  // queue's own mutex; taking and waiting lock only the queue's.
  std::mutex mutex;
  EventQueue queues[2];
  bool closed = false;
};

class PairEnd final : public WebSocket {
 public:
  PairEnd(std::shared_ptr<PairLink> link, int side) : link_(std::move(link)), side_(side) {}
  // An end dropped without Close still tells the other, whose link_ keeps the queues alive.
  ~PairEnd() override { Close(); }
  void Send(std::string text) override {
    std::lock_guard lock(link_->mutex);
    if (!link_->closed)
      link_->queues[1 - side_].Push({SocketEvent::Kind::kMessage, std::move(text)});
  }
  void Close() override {
    std::lock_guard lock(link_->mutex);
    // Both ends close in the end, but each queue gets its closed event once.
    if (link_->closed) return;
    link_->closed = true;
    for (EventQueue& queue : link_->queues) queue.Push({SocketEvent::Kind::kClosed, "closed"});
  }
  std::vector<SocketEvent> TakeEvents() override { return link_->queues[side_].Take(); }
  bool WaitForEvents(uint32_t ms) override { return link_->queues[side_].Wait(ms); }

 private:
  std::shared_ptr<PairLink> link_;
  int side_;
};

}  // namespace

WebSocketPtr ConnectWebSocket(const std::string& url) { return connector(url); }

void SetWebSocketConnector(WebSocketConnector replacement) {
  connector = replacement != nullptr ? replacement : NoConnector;
}

std::pair<WebSocketPtr, WebSocketPtr> WebSocketPair() {
  auto link = std::make_shared<PairLink>();
  // Queued before either end exists, so kOpen comes first on both sides.
  for (EventQueue& queue : link->queues) queue.Push({SocketEvent::Kind::kOpen, ""});
  return {std::make_unique<PairEnd>(link, 0), std::make_unique<PairEnd>(link, 1)};
}

bool ParseSocketAddress(const std::string& url, SocketAddress* address) {
  // Filled apart from the caller's address, which stays untouched on failure.
  SocketAddress parsed;
  std::string rest;
  if (url.starts_with("ws://")) {
    rest = url.substr(5);
  } else if (url.starts_with("wss://")) {
    parsed.secure = true;
    rest = url.substr(6);
  } else {
    return false;
  }
  const size_t slash = rest.find('/');
  parsed.path = slash == std::string::npos ? "/" : rest.substr(slash);
  const std::string authority = rest.substr(0, slash);
  // A bracketed IPv6 host keeps its colons.
  const size_t colon = authority.rfind(':');
  // Refusing a colon at 0 also means the host is not empty when front and back are read below.
  if (colon == std::string::npos || colon == 0) return false;
  parsed.host = authority.substr(0, colon);
  // "[::1]:80" splits at its last colon into "[::1]" and "80", and the host becomes "::1". Without
  // a port, "[::1]" splits inside the brackets and fails on the port "1]".
  if (parsed.host.front() == '[' && parsed.host.back() == ']') {
    parsed.host = parsed.host.substr(1, parsed.host.size() - 2);
  }
  parsed.port = authority.substr(colon + 1);
  unsigned port = 0;
  const char* end = parsed.port.data() + parsed.port.size();
  auto [at, failure] = std::from_chars(parsed.port.data(), end, port);
  // The host is tested again because "[]" is empty once stripped. The port must be digits to its
  // end: "80a" stops early, an empty one fails to parse, and 70000 parses but is out of range.
  if (parsed.host.empty() || failure != std::errc() || at != end || port == 0 || port > 65535) {
    return false;
  }
  *address = parsed;
  return true;
}

}  // namespace platform
