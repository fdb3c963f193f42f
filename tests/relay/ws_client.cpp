// SPDX-License-Identifier: MIT
#include "ws_client.h"

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast.hpp>

namespace relay_test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Gives the tests a blocking WebSocket client and a single HTTP GET, both on loopback. The
// constructor connects and shakes hands, and open becomes true once both have worked; the later
// calls go by it. Receive puts a time limit on an asynchronous read, Next parses the text it
// returns, and Closed keeps reading until open is false. Write errors are not reported, so a lost
// connection shows at the next read.
struct WsClient::Impl {
  // io has to stay ahead of ws: members are destroyed in reverse order, and the stream needs its
  // io_context until it is gone itself.
  asio::io_context io;
  websocket::stream<beast::tcp_stream> ws{io};
  beast::flat_buffer buffer;
  bool open = false;
};

WsClient::WsClient(int port, const std::string& origin) : impl_(std::make_unique<Impl>()) {
  beast::error_code error;
  beast::get_lowest_layer(impl_->ws).expires_after(std::chrono::seconds(5));
  beast::get_lowest_layer(impl_->ws).connect(
      tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port)), error);
  if (error) {
    ADD_FAILURE() << "connect to port " << port << ": " << error.message();
    return;
  }
  // A deadline left in place would cut off the asynchronous reads that come later. Receive sets a
  // limit of its own for each of them.
  beast::get_lowest_layer(impl_->ws).expires_never();
  // The decorator is applied to the handshake request, so it must be set before handshake is
  // called. An empty origin leaves the header out.
  impl_->ws.set_option(websocket::stream_base::decorator([origin](websocket::request_type& r) {
    if (!origin.empty()) r.set(http::field::origin, origin);
  }));
  impl_->ws.read_message_max(1 << 20);
  impl_->ws.handshake("127.0.0.1:" + std::to_string(port), "/relay", error);
  if (error) {
    ADD_FAILURE() << "WebSocket handshake: " << error.message();
    return;
  }
  impl_->open = true;
}

WsClient::~WsClient() {
  if (impl_->open) {
    beast::error_code error;
    beast::get_lowest_layer(impl_->ws).socket().close(error);
  }
}

bool WsClient::Connected() const { return impl_->open; }

void WsClient::SendText(const std::string& text) {
  if (!impl_->open) return;
  beast::error_code error;
  impl_->ws.text(true);
  impl_->ws.write(asio::buffer(text), error);
}

void WsClient::SendBinary(const std::string& bytes) {
  if (!impl_->open) return;
  beast::error_code error;
  impl_->ws.binary(true);
  impl_->ws.write(asio::buffer(bytes), error);
}

std::optional<std::string> WsClient::Receive(std::chrono::milliseconds timeout) {
  if (!impl_->open) return std::nullopt;
  bool done = false;
  beast::error_code result;
  // The handler writes to locals of this call, so Receive must not return while the read is
  // pending. After a timeout the socket is closed and io runs again, which lets the cancelled read
  // call its handler first.
  impl_->ws.async_read(impl_->buffer, [&](beast::error_code e, size_t) {
    result = e;
    done = true;
  });
  // An io_context that has run out of work stays stopped, and run_for would return at once without
  // this restart.
  impl_->io.restart();
  impl_->io.run_for(timeout);
  if (!done) {
    // A read given up leaves the stream unusable: the client counts as closed from now on.
    beast::error_code ignored;
    beast::get_lowest_layer(impl_->ws).socket().close(ignored);
    impl_->io.restart();
    impl_->io.run_for(std::chrono::seconds(1));
    impl_->open = false;
    return std::nullopt;
  }
  if (result) {
    impl_->open = false;
    return std::nullopt;
  }
  std::string text = beast::buffers_to_string(impl_->buffer.data());
  // A read appends to the buffer, so text left in it would end up in front of the next message.
  impl_->buffer.consume(impl_->buffer.size());
  return text;
}

std::optional<online::RelayMessage> WsClient::Next(std::chrono::milliseconds timeout) {
  const std::optional<std::string> text = Receive(timeout);
  if (!text) return std::nullopt;
  std::optional<online::RelayMessage> message = online::ParseRelay(*text);
  // Text that doesn't parse gives no value, as a timeout does, but it adds a failure and leaves
  // the connection open.
  if (!message) ADD_FAILURE() << "not a relay message: " << *text;
  return message;
}

bool WsClient::Closed(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // Each pass drops one waiting message, so a close behind queued events is still reached, and
  // waits no longer than what is left until end.
  while (impl_->open && std::chrono::steady_clock::now() < end) {
    Receive(std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now()));
  }
  return !impl_->open;
}

HttpAnswer HttpGet(int port, const std::string& path) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  beast::error_code error;
  stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port)),
                 error);
  // A failed connection or read gives a default HttpAnswer and adds no test failure, so it is up
  // to the caller to check the status.
  if (error) return {};
  http::request<http::empty_body> request(http::verb::get, path, 11);
  request.set(http::field::host, "127.0.0.1");
  http::write(stream, request, error);
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(stream, buffer, response, error);
  if (error) return {};
  return {static_cast<int>(response.result_int()), response.body()};
}

}  // namespace relay_test
