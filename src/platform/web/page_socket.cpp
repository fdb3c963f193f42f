// SPDX-License-Identifier: MIT
#include "platform/web/page_socket.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/web/page_calls.h"

namespace platform::web {
namespace {

// Gives each connection an id and joins the page's events to the object that holds it. Calls go
// out to the page under that id, and PageSocketEvent finds the object in sockets and hands the
// event to Arrived. Events then wait in events_ until TakeEvents collects them.
class PageSocket;
// The connections open in the page, by id; an event for one no longer here is dropped.
std::map<int, PageSocket*> sockets;
// Raised before each use and never lowered, so a late event for a destroyed connection cannot
// reach a newer one.
int lastId = 0;

class PageSocket final : public WebSocket {
 public:
  explicit PageSocket(const std::string& url) : id_(++lastId) {
    // Registered before the page opens the connection, so an event raised during that call already
    // finds it.
    sockets[id_] = this;
    page::SocketOpen(id_, url.c_str());
  }
  ~PageSocket() override {
    sockets.erase(id_);
    if (!closed_) page::SocketClose(id_);
  }
  PageSocket(const PageSocket&) = delete;
  PageSocket& operator=(const PageSocket&) = delete;

  void Send(std::string text) override {
    if (closed_) return;
    if (open_) {
      page::SocketSend(id_, text.c_str());
    } else {
      waiting_.push_back(std::move(text));
    }
  }
  void Close() override {
    if (closed_) return;
    page::SocketClose(id_);
    // Queues the closing event at once; if the page reports the close as well, whichever comes
    // second is dropped because closed_ is set.
    Arrived(SocketEvent::Kind::kClosed, "closed");
  }
  std::vector<SocketEvent> TakeEvents() override { return std::exchange(events_, {}); }
  // The browser cannot be waited on: the page's frames come back here soon enough.
  bool WaitForEvents(uint32_t /*ms*/) override { return !events_.empty(); }

  void Arrived(SocketEvent::Kind kind, std::string text) {
    if (closed_) return;
    if (kind == SocketEvent::Kind::kOpen) {
      open_ = true;
      // Messages sent before the opening go out here in their original order, ahead of later ones,
      // which Send passes straight on.
      for (const std::string& message : waiting_) page::SocketSend(id_, message.c_str());
      waiting_.clear();
    } else if (kind == SocketEvent::Kind::kClosed) {
      closed_ = true;
      waiting_.clear();
    }
    events_.push_back({kind, std::move(text)});
  }

 private:
  int id_;
  bool open_ = false;
  bool closed_ = false;
  std::vector<std::string> waiting_;
  std::vector<SocketEvent> events_;
};

}  // namespace

WebSocketPtr ConnectPageWebSocket(const std::string& url) {
  return std::make_unique<PageSocket>(url);
}

void PageSocketEvent(int id, int kind, const char* text) {
  const auto found = sockets.find(id);
  if (found == sockets.end() || kind < 0 || kind > static_cast<int>(SocketEvent::Kind::kClosed))
    return;
  found->second->Arrived(static_cast<SocketEvent::Kind>(kind), text == nullptr ? "" : text);
}

}  // namespace platform::web
