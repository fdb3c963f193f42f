// SPDX-License-Identifier: MIT
// The only part of the relay that sees Beast and Asio, so that they are compiled once.
#include "relay/server.h"

#include <sys/resource.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast.hpp>
#include <boost/beast/ssl.hpp>
#include <cstdio>
#include <vector>
#include <filesystem>
#include <memory>

#include "relay/web_files.h"

namespace relay {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;
using namespace std::chrono_literals;

namespace {

// Frames past this are cut by the WebSocket layer itself; between a message's cap and this,
// the game is told "too large".
constexpr size_t kReadLimit = 4096;
// A game that reads nothing while this many messages wait for it is dropped.
constexpr size_t kMaxQueued = 256;

// Set once the relay has stopped: the connections still open then go without the hub,
// which may already be gone.
bool stopped = false;

// What the sessions, the accept loop and the sweep share, as references to objects that live in
// Serve. Their handlers run on the one thread that calls io.run(), so the plain members here and
// in the sessions need no lock. The references end with Serve's locals, which is why a session
// destroyed after the loop has stopped must not follow them.
struct Context {
  asio::io_context& io;
  const Options& options;
  Hub& hub;
  Store& store;
  ssl::context* tls;  // with --tls-cert and --tls-key
  // Set once by the signal handler and not cleared: /healthz then answers 503 and the sweep does
  // not arm itself again.
  bool draining = false;
};

bool OriginAllowed(const Options& options, std::string_view origin, std::string_view host) {
  if (origin.empty()) return true;  // not a browser's page
  for (const std::string& allowed : options.allowOrigins) {
    if (origin == allowed) return true;
  }
  // A list replaces the default rather than adding to it: once one is set, the relay's own page
  // must be in it too. Without a Host there is nothing to compare with.
  if (!options.allowOrigins.empty() || host.empty()) return false;
  // By default only the page this relay serves itself.
  const std::string h(host);
  return origin == "http://" + h || origin == "https://" + h;
}

// A game's WebSocket, over TCP or over TLS.
template <typename Stream>
class WsSession : public Peer, public std::enable_shared_from_this<WsSession<Stream>> {
 public:
  WsSession(Context& context, Stream&& stream) : context_(context), ws_(std::move(stream)) {}
  // Runs when the last handler holding the session is gone, which covers sessions that never had a
  // read pending. After a failed read the hub has already been told by OnRead, so Closed can meet
  // the same peer twice.
  ~WsSession() override {
    if (!stopped) context_.hub.Closed(*this);
  }

  void Accept(http::request<http::string_body> request) {
    beast::error_code error;
    // Asking for the remote address fails if the game has already gone; the error overload keeps
    // that from throwing, and the address stays empty.
    const tcp::endpoint remote = beast::get_lowest_layer(ws_).socket().remote_endpoint(error);
    address = error ? "" : remote.address().to_string();
    // Only noted here: the handshake still completes, so that Start can give the reason as a
    // message the game can read.
    originOk_ = OriginAllowed(context_.options, request[http::field::origin],
                              request[http::field::host]);
    // HttpSession::Read left a 10 s deadline on this stream. It has to go before the WebSocket's
    // own timeouts take over, or it would cut the game off in mid-match.
    beast::get_lowest_layer(ws_).expires_never();
    // Pings every 15 s; a game that answers nothing for 30 s is gone.
    websocket::stream_base::timeout timeout{10s, 30s, true};
    // The 10 s bound the closing handshake as well as the opening one, so a game that does not
    // answer a close is dropped after that time.
    ws_.set_option(timeout);
    ws_.read_message_max(kReadLimit);
    // The relay's messages are small: a small write buffer keeps an idle seat's memory low.
    ws_.write_buffer_bytes(512);
    ws_.async_accept(request, [self = this->shared_from_this()](beast::error_code e) {
      if (!e) self->Start();
    });
  }

  // The front of the queue is the message being written and stays there until OnWrite, so the
  // limit counts it too: with 256 held, the next Send drops the game.
  void Send(const std::string& text) override {
    if (gone_) return;
    if (queue_.size() >= kMaxQueued) {
      // Not reading: nothing more is queued for it.
      gone_ = true;
      // Closing the socket makes the pending read fail, and OnRead then tells the hub; Send itself
      // does not call back into the hub that is calling it.
      beast::get_lowest_layer(ws_).socket().close();
      return;
    }
    queue_.push_back(text);
    // Beast allows one write at a time. A size of 1 means nothing was in flight; otherwise OnWrite
    // goes on to this message when its turn comes.
    if (queue_.size() == 1) Write();
  }

  // Messages already queued go out first: with any waiting, only the wish is noted and OnWrite
  // shuts the socket after the last. An error sent just before Close therefore still reaches the
  // game.
  void Close() override {
    closeWanted_ = true;
    if (queue_.empty()) Shut();
  }

 private:
  void Start() {
    if (!originOk_) {
      // Pairs this session with the Closed call its destructor will make. No read is started on
      // this path, so the hub receives nothing from a refused page, and the write and close
      // handlers alone keep the session alive.
      context_.hub.Opened(*this);  // counted, then refused
      Send(online::Encode(online::Error{"origin", "pages of this origin may not play here", 0}));
      Close();
      return;
    }
    // When the hub declines, no read starts and the session lasts only as long as a write or close
    // still pending.
    if (!context_.hub.Opened(*this)) return;
    Read();
  }

  void Read() {
    ws_.async_read(buffer_, [self = this->shared_from_this()](beast::error_code e, size_t) {
      self->OnRead(e);
    });
  }

  // Each message starts the next read only after the hub has handled it, so a game's messages
  // reach the hub one at a time and in order.
  void OnRead(beast::error_code error) {
    if (error) {
      gone_ = true;
      context_.hub.Closed(*this);
      return;
    }
    if (!ws_.got_text()) {
      // The buffer must be emptied on both paths, since the next read appends to what is left and
      // would join two messages into one.
      buffer_.consume(buffer_.size());
      context_.hub.Received(*this, "binary frame");  // not JSON: refused as malformed
    } else {
      const std::string text = beast::buffers_to_string(buffer_.data());
      buffer_.consume(buffer_.size());
      context_.hub.Received(*this, text);
    }
    // After a refusal that closes, reading goes on until the close is answered.
    Read();
  }

  void Write() {
    ws_.text(true);
    ws_.async_write(asio::buffer(queue_.front()),
                    [self = this->shared_from_this()](beast::error_code e, size_t) { self->OnWrite(e); });
  }

  // A failed write drops the rest of the queue and sets gone_, so later Sends do nothing. The hub
  // hears of the loss from the read's failure or from the destructor.
  void OnWrite(beast::error_code error) {
    if (error) {
      gone_ = true;
      queue_.clear();
      return;
    }
    queue_.erase(queue_.begin());
    if (!queue_.empty()) {
      Write();
    } else if (closeWanted_) {
      Shut();
    }
  }

  void Shut() {
    // Both Close and OnWrite can lead here, and shut_ lets only the first send a close frame. Once
    // gone_ is set there is no one to send it to.
    if (shut_ || gone_) return;
    shut_ = true;
    ws_.async_close(websocket::close_code::normal, [self = this->shared_from_this()](beast::error_code) {});
  }

  Context& context_;
  websocket::stream<Stream> ws_;
  beast::flat_buffer buffer_;
  // Seldom more than one message: a vector, which holds nothing once empty as a deque would.
  std::vector<std::string> queue_;
  bool originOk_ = true;
  bool closeWanted_ = false;
  bool shut_ = false;
  bool gone_ = false;
};

std::string Metrics(Context& context) {
  const Counters& c = context.hub.counters();
  std::string text;
  // Appends one metric in Prometheus text form: HELP, TYPE, then the value. With %.17g whole
  // counts print without a fraction and stay exact up to 2^53.
  const auto put = [&](const char* name, const char* type, const char* help, double value) {
    text += std::string("# HELP korvane_relay_") + name + " " + help + "\n";
    text += std::string("# TYPE korvane_relay_") + name + " " + type + "\n";
    char line[160];
    std::snprintf(line, sizeof line, "korvane_relay_%s %.17g\n", name, value);
    text += line;
  };
  put("rooms", "gauge", "Rooms the store holds (this relay's, with Redis).",
      static_cast<double>(context.hub.Rooms()));
  put("connections", "gauge", "Open game connections.",
      static_cast<double>(context.hub.Connections()));
  put("moves_total", "counter", "Moves played.", static_cast<double>(c.moves.load()));
  put("refusals_total", "counter", "Requests the rules refused.",
      static_cast<double>(c.refusals.load()));
  put("errors_total", "counter", "Requests answered with an error.",
      static_cast<double>(c.errors.load()));
  put("rooms_made_total", "counter", "Rooms made.", static_cast<double>(c.roomsMade.load()));
  put("store_calls_total", "counter", "Calls to the store.",
      static_cast<double>(c.storeCalls.load()));
  // Kept in microseconds and shown in seconds: 2500000 becomes 2.5. Divided by store_calls_total
  // it gives the mean time of a call.
  put("store_seconds_total", "counter", "Time spent in store calls.",
      static_cast<double>(c.storeMicros.load()) / 1e6);
  put("store_up", "gauge", "Whether the store answers.", context.hub.StoreUp() ? 1 : 0);
  return text;
}

// One HTTP connection, plain or TLS, answering requests in turn: Read, OnRead, Answer, then Read
// again under keep-alive. Only the pending handler's shared pointer keeps it alive, so returning
// without starting another operation closes the connection.
template <typename Stream>
class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>> {
 public:
  HttpSession(Context& context, Stream&& stream) : context_(context), stream_(std::move(stream)) {}

  void Start() {
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      // The handshake gets its own 10 s, so a client that connects and stays silent does not hold
      // a socket for good.
      beast::get_lowest_layer(stream_).expires_after(10s);
      stream_.async_handshake(ssl::stream_base::server,
                              [self = this->shared_from_this()](beast::error_code e) {
                                if (!e) self->Read();
                              });
    } else {
      Read();
    }
  }

  void Read() {
    // A Beast parser takes a single message, so each request needs a new one. The buffer is kept,
    // as it may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(8192);
    parser_->body_limit(1024);
    // Covers waiting for the request, reading it and writing its answer, as nothing renews it
    // before the next Read. It is also how long an idle keep-alive connection lasts.
    beast::get_lowest_layer(stream_).expires_after(10s);
    http::async_read(stream_, buffer_, *parser_,
                     [self = this->shared_from_this()](beast::error_code e, size_t) { self->OnRead(e); });
  }

 private:
  void OnRead(beast::error_code error) {
    // A timeout, a closed connection and a request over the limits all end here without an answer.
    if (error) return;
    http::request<http::string_body> request = parser_->release();
    if (websocket::is_upgrade(request) && request.target() == "/relay") {
      // The stream moves to the WebSocket session, so this object must not use it again; it goes
      // away once this handler returns. The target has to match exactly: "/relay?x=1", or a plain
      // GET of "/relay", is looked up as a web file instead.
      std::make_shared<WsSession<Stream>>(context_, std::move(stream_))->Accept(std::move(request));
      return;
    }
    Answer(request);
  }

  void Answer(const http::request<http::string_body>& request) {
    const std::string target(request.target());
    // Without a '?', find gives npos and substr keeps the whole target; "/metrics?x=1" becomes
    // "/metrics".
    const std::string path = target.substr(0, target.find('?'));
    http::status status = http::status::ok;
    std::string body;
    std::string type = "text/plain; charset=utf-8";
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
      status = http::status::method_not_allowed;
      body = "only GET\n";
    } else if (path == "/healthz") {
      // Draining is reported ahead of a lost store. The acceptor is closed by then, so only
      // connections made earlier can still see it.
      const bool serving = !context_.draining && context_.hub.StoreUp();
      status = serving ? http::status::ok : http::status::service_unavailable;
      body = serving ? "ok\n" : (context_.draining ? "draining\n" : "store lost\n");
    } else if (path == "/metrics") {
      type = "text/plain; version=0.0.4";
      body = Metrics(context_);
    } else if (std::optional<WebFile> file = FindWebFile(context_.options.webDir, path)) {
      type = file->type;
      body = std::move(file->content);
    } else {
      status = http::status::not_found;
      body = "not found\n";
    }
    auto response = std::make_shared<http::response<http::string_body>>(status, request.version());
    response->set(http::field::server, "korvane-relay");
    response->set(http::field::content_type, type);
    response->keep_alive(request.keep_alive());
    if (request.method() == http::verb::head) {
      // HEAD tells the length GET would have sent but carries no body, so prepare_payload, which
      // would count the empty body, is not used.
      response->content_length(body.size());
    } else {
      response->body() = std::move(body);
      response->prepare_payload();
    }
    // The write refers to the response until it completes, so the handler holds a share of it as
    // well as of the session.
    http::async_write(stream_, *response,
                      [self = this->shared_from_this(), response](beast::error_code e, size_t) {
                        if (!e && response->keep_alive()) self->Read();
                      });
  }

  Context& context_;
  Stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
};

// Keeps one accept pending at a time, each handler starting the next. The acceptor and timer are
// captured by reference and must outlive the loop.
void Accept(Context& context, tcp::acceptor& acceptor, asio::steady_timer& pause) {
  acceptor.async_accept([&](beast::error_code error, tcp::socket socket) {
    // This is how closing the acceptor at drain ends the loop; any other error is retried after
    // the pause.
    if (error == asio::error::operation_aborted) return;
    if (!error) {
      socket.set_option(tcp::no_delay(true), error);
      if (context.tls != nullptr) {
        std::make_shared<HttpSession<TlsStream>>(
            context, TlsStream(beast::tcp_stream(std::move(socket)), *context.tls))
            ->Start();
      } else {
        std::make_shared<HttpSession<beast::tcp_stream>>(context,
                                                         beast::tcp_stream(std::move(socket)))
            ->Start();
      }
      return Accept(context, acceptor, pause);
    }
    // Out of files, most often: accepting again at once would only spin.
    pause.expires_after(100ms);
    pause.async_wait([&](beast::error_code e) {
      // Cancelling the timer at drain arrives as an error, so a pause under way does not start
      // accepting again.
      if (!e) Accept(context, acceptor, pause);
    });
  });
}

// Armed again only after a sweep has finished, so a slow one delays the next instead of
// overlapping it.
void Sweep(Context& context, asio::steady_timer& timer) {
  timer.expires_after(250ms);
  timer.async_wait([&context, &timer](beast::error_code error) {
    if (error || context.draining) return;
    context.hub.Sweep();
    Sweep(context, timer);
  });
}

// A relay of many rooms holds two sockets a room: as many as the system lets it.
void RaiseFileLimit() {
  rlimit limit{};
  // Raises the soft limit to the hard one, which needs no privilege. A failure is ignored, and the
  // relay runs with the limit it had.
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

// Declaration order matters here: locals are destroyed in reverse, so the hub goes before io, and
// io before the store.
int Serve(const Options& options) {
  RaiseFileLimit();
  ssl::context tls(ssl::context::tls_server);
  if (!options.tlsCert.empty()) {
    beast::error_code error;
    tls.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                    ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    tls.use_certificate_chain_file(options.tlsCert, error);
    if (error) {
      std::fprintf(stderr, "korvane-relay: --tls-cert %s: %s\n", options.tlsCert.c_str(),
                   error.message().c_str());
      return 1;
    }
    // Loaded after the certificate, so that OpenSSL can check that the two belong together and a
    // mismatched pair fails at start-up.
    tls.use_private_key_file(options.tlsKey, ssl::context::pem, error);
    if (error) {
      std::fprintf(stderr, "korvane-relay: --tls-key %s: %s\n", options.tlsKey.c_str(),
                   error.message().c_str());
      return 1;
    }
  }
  std::unique_ptr<Store> store;
  asio::io_context io;
  try {
    store = options.redis.empty()
                ? MakeEmbeddedStore(options.expiry)
                : MakeRedisStore(options.redis, options.expiry,
                                 [&io](std::function<void()> work) { asio::post(io, std::move(work)); });
  } catch (const StoreError& error) {
    std::fprintf(stderr, "korvane-relay: %s\n", error.what());
    return 1;
  }
  Hub hub(*store, options.limits, options.expiry);
  Context context{io, options, hub, *store, options.tlsCert.empty() ? nullptr : &tls};

  beast::error_code error;
  const asio::ip::address address = asio::ip::make_address(options.address, error);
  if (error) {
    std::fprintf(stderr, "korvane-relay: --listen %s: not an IP address\n",
                 options.address.c_str());
    return 1;
  }
  tcp::acceptor acceptor(context.io);
  const tcp::endpoint endpoint(address, options.port);
  acceptor.open(endpoint.protocol(), error);
  // Each step runs only if those before it succeeded, so the message below reports the first
  // failure.
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    std::fprintf(stderr, "korvane-relay: cannot listen on %s:%u: %s\n", options.address.c_str(),
                 options.port, error.message().c_str());
    return 1;
  }
  // Read back from the socket because port 0 lets the system choose; the line printed then names
  // the real port.
  const tcp::endpoint bound = acceptor.local_endpoint();
  std::fprintf(stderr, "korvane-relay: listening on %s:%u\n",
               bound.address().to_string().c_str(), bound.port());
  std::fflush(stderr);

  asio::steady_timer acceptPause(context.io);
  Accept(context, acceptor, acceptPause);
  asio::steady_timer sweep(context.io);
  Sweep(context, sweep);
  asio::steady_timer stop(context.io);
  std::function<void()> waitForGames;
  std::chrono::steady_clock::time_point drainEnd;
  asio::signal_set signals(context.io, SIGTERM, SIGINT);
  // Waits for one signal only: a second SIGTERM or SIGINT during the drain has no handler and does
  // not shorten it.
  signals.async_wait([&](beast::error_code e, int) {
    if (e) return;
    std::fprintf(stderr, "korvane-relay: draining\n");
    context.draining = true;
    acceptor.close();
    acceptPause.cancel();
    sweep.cancel();
    hub.Drain();
    // Stops once every game is gone; those that do not answer the close are not waited for long.
    drainEnd = std::chrono::steady_clock::now() + 3s;
    // Looks every 20 ms whether the hub still counts connections, for 3 s at most. The function
    // object lives in Serve because the timer's handler calls it again after this handler has
    // returned.
    waitForGames = [&]() {
      if (hub.Connections() == 0 || std::chrono::steady_clock::now() >= drainEnd) {
        context.io.stop();
        return;
      }
      stop.expires_after(20ms);
      stop.async_wait([&](beast::error_code) { waitForGames(); });
    };
    waitForGames();
  });
  context.io.run();
  // Must come before the locals go: io's destructor drops the handlers left over, and with them
  // the last sessions, when the hub is already destroyed.
  stopped = true;
  std::fprintf(stderr, "korvane-relay: stopped\n");
  return 0;
}

}  // namespace relay
