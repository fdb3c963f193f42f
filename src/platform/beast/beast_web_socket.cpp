// SPDX-License-Identifier: MIT
// Boost.Beast stays in this one file: it is slow to compile, and nothing else needs to see it.
#include "platform/beast/beast_web_socket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>

namespace platform::beast {
namespace {

namespace asio = boost::asio;
namespace ws = boost::beast::websocket;
using tcp = asio::ip::tcp;
using PlainStream = ws::stream<boost::beast::tcp_stream>;
using SecureStream = ws::stream<boost::beast::ssl_stream<boost::beast::tcp_stream>>;

constexpr auto kConnectTimeout = std::chrono::seconds(10);
constexpr auto kClosingTime = std::chrono::seconds(2);
// The relay's largest message is a room's whole state; anything far beyond it is no relay's.
constexpr size_t kLargestMessage = 64 * 1024;

class BeastSocket final : public WebSocket {
 public:
  explicit BeastSocket(const SocketAddress& address)
      : address_(address), tls_(asio::ssl::context::tls_client) {
    if (address_.secure) {
      tls_.set_default_verify_paths();
      tls_.set_verify_mode(asio::ssl::verify_peer);
      stream_.emplace<SecureStream>(io_, tls_);
    } else {
      stream_.emplace<PlainStream>(io_);
    }
    thread_ = std::thread([this] { Run(); });
  }
  // What was sent goes first, but the program never waits long for a peer that takes nothing.
  ~BeastSocket() override {
    Close();
    std::unique_lock lock(mutex_);
    const bool done = ready_.wait_for(lock, kClosingTime, [this] { return finished_; });
    lock.unlock();
    if (!done) io_.stop();
    thread_.join();
  }

  void Send(std::string text) override {
    asio::post(io_, [this, text = std::move(text)]() mutable {
      if (closing_) return;
      outbox_.push_back(std::move(text));
      if (open_ && outbox_.size() == 1) WriteNext();
    });
  }
  void Close() override {
    // What was sent before goes first: a leave must reach the relay.
    asio::post(io_, [this] {
      closeAsked_ = true;
      if (!open_ || outbox_.empty()) Shut("closed");
    });
  }
  std::vector<SocketEvent> TakeEvents() override {
    std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
  }
  bool WaitForEvents(uint32_t ms) override {
    std::unique_lock lock(mutex_);
    return ready_.wait_for(lock, std::chrono::milliseconds(ms),
                           [this] { return !events_.empty(); });
  }

 private:
  template <typename F>
  void WithStream(F&& f) {
    std::visit(
        [&](auto& s) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(s)>, std::monostate>) f(s);
        },
        stream_);
  }

  void Push(SocketEvent::Kind kind, std::string text) {
    {
      std::lock_guard lock(mutex_);
      events_.push_back({kind, std::move(text)});
    }
    ready_.notify_all();
  }

  // The thread ends once the connection is shut and its last handler has run.
  void Run() {
    asio::post(io_, [this] { Start(); });
    io_.run();
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    ready_.notify_all();
  }

  void Start() {
    resolver_.async_resolve(
        address_.host, address_.port,
        [this](boost::system::error_code error, tcp::resolver::results_type results) {
          if (error) return Fail("cannot find " + address_.host + ": " + error.message());
          Connect(results);
        });
  }

  void Connect(const tcp::resolver::results_type& results) {
    WithStream([&](auto& s) {
      auto& tcpStream = boost::beast::get_lowest_layer(s);
      tcpStream.expires_after(kConnectTimeout);
      tcpStream.async_connect(results,
                              [this](boost::system::error_code error, const tcp::endpoint&) {
                                if (error)
                                  return Fail("cannot connect to " + address_.host + ":" +
                                              address_.port + ": " + error.message());
                                if (address_.secure) return SecureHandshake();
                                Upgrade();
                              });
    });
  }

  void SecureHandshake() {
    auto& s = std::get<SecureStream>(stream_);
    if (!SSL_set_tlsext_host_name(s.next_layer().native_handle(), address_.host.c_str())) {
      return Fail("cannot name the host for TLS");
    }
    s.next_layer().set_verify_callback(asio::ssl::host_name_verification(address_.host));
    s.next_layer().async_handshake(
        asio::ssl::stream_base::client, [this](boost::system::error_code error) {
          if (error) return Fail("TLS with " + address_.host + " failed: " + error.message());
          Upgrade();
        });
  }

  void Upgrade() {
    WithStream([&](auto& s) {
      boost::beast::get_lowest_layer(s).expires_never();
      s.set_option(ws::stream_base::timeout::suggested(boost::beast::role_type::client));
      s.read_message_max(kLargestMessage);
      s.text(true);
      s.async_handshake(address_.host + ":" + address_.port, address_.path,
                        [this](boost::system::error_code error) {
                          if (error)
                            return Fail("the WebSocket handshake failed: " + error.message());
                          open_ = true;
                          Push(SocketEvent::Kind::kOpen, "");
                          Read();
                          if (!outbox_.empty()) WriteNext();
                        });
    });
  }

  void Read() {
    WithStream([&](auto& s) {
      s.async_read(buffer_, [this](boost::system::error_code error, size_t) {
        if (error)
          return Fail(error == ws::error::closed ? "the relay closed the connection"
                                                 : error.message());
        Push(SocketEvent::Kind::kMessage, boost::beast::buffers_to_string(buffer_.data()));
        buffer_.consume(buffer_.size());
        Read();
      });
    });
  }

  void WriteNext() {
    if (closing_) return;
    WithStream([&](auto& s) {
      s.async_write(asio::buffer(outbox_.front()), [this](boost::system::error_code error, size_t) {
        if (error) return Fail(error.message());
        outbox_.pop_front();
        if (!outbox_.empty()) {
          WriteNext();
        } else if (closeAsked_) {
          Shut("closed");
        }
      });
    });
  }

  void Fail(const std::string& why) { Shut(why); }

  // Ends the connection once, saying why; the io thread ends when its handlers have run.
  void Shut(const std::string& why) {
    if (closing_) return;
    closing_ = true;
    Push(SocketEvent::Kind::kClosed, why);
    resolver_.cancel();
    WithStream([&](auto& s) {
      boost::system::error_code ignored;
      // The socket closes at once rather than waiting for the peer's close frame: the game has
      // nothing more to say, and a dead peer would hold the close.
      boost::beast::get_lowest_layer(s).socket().close(ignored);
    });
  }

  SocketAddress address_;
  asio::io_context io_;
  asio::ssl::context tls_;
  tcp::resolver resolver_{io_};
  std::variant<std::monostate, PlainStream, SecureStream> stream_;
  boost::beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;  // io thread only
  bool open_ = false;               // io thread only
  bool closing_ = false;            // io thread only
  bool closeAsked_ = false;         // io thread only
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<SocketEvent> events_;
  bool finished_ = false;  // the io thread has run its last handler
  std::thread thread_;  // last: it starts once everything it uses is made
};

}  // namespace

WebSocketPtr ConnectBeastWebSocket(const std::string& url) {
  SocketAddress address;
  if (!ParseSocketAddress(url, &address)) {
    // Refused before any thread starts: the pair's closed end says why.
    auto [end, other] = WebSocketPair();
    other->Close();
    return std::move(end);
  }
  return std::make_unique<BeastSocket>(address);
}

}  // namespace platform::beast
