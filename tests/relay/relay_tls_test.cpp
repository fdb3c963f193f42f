// SPDX-License-Identifier: MIT
// The relay with a certificate: https:// and wss:// on its one port.
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast.hpp>
#include <boost/beast/ssl.hpp>
#include <cstdlib>

#include "online/protocol.h"
#include "relay_fixture.h"
#include "support/temp_folder.h"

namespace relay_test {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

// Runs the relay with a freshly made certificate and reaches its one port as an HTTPS client, as a
// secure WebSocket client and as a plain one. WsClient and HttpGet speak unencrypted TCP, so the
// Beast streams are set up here directly. The second test starts ServerProcess itself, because the
// Relay constructor counts a relay without a port as a failure.
TEST(RelayTls, ServesWssAndHttpsWithItsCertificate) {
  korvane_test::TempFolder folder;
  const std::string cert = folder.Path("cert.pem");
  const std::string key = folder.Path("key.pem");
  // The certificate is self-signed, so loading it as a trusted one below is enough for
  // verification. With -nodes the key has no passphrase, and the relay can read it without asking
  // for one.
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                           "-keyout " + key + " -out " + cert + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  Relay relay({"--tls-cert", cert, "--tls-key", key});
  ASSERT_NE(relay.Port(), 0);
  const tcp::endpoint at(asio::ip::make_address("127.0.0.1"),
                         static_cast<uint16_t>(relay.Port()));

  asio::io_context io;
  ssl::context tls(ssl::context::tls_client);
  tls.load_verify_file(cert);  // the test's own certificate is the one trusted
  {
    beast::ssl_stream<beast::tcp_stream> https(io, tls);
    beast::get_lowest_layer(https).expires_after(std::chrono::seconds(5));
    beast::get_lowest_layer(https).connect(at);
    https.set_verify_mode(ssl::verify_peer);
    // With verify_peer set, a certificate that doesn't check out makes this call throw, which
    // fails the test before any request is sent.
    https.handshake(ssl::stream_base::client);
    http::request<http::empty_body> request(http::verb::get, "/healthz", 11);
    request.set(http::field::host, "127.0.0.1");
    http::write(https, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(https, buffer, response);
    EXPECT_EQ(response.result_int(), 200u);
    EXPECT_EQ(response.body(), "ok\n");
  }
  // WebSocket runs over TLS over TCP here, so next_layer is the TLS stream. Its handshake has to
  // be finished before the WebSocket one can be sent through it.
  websocket::stream<beast::ssl_stream<beast::tcp_stream>> wss(io, tls);
  beast::get_lowest_layer(wss).expires_after(std::chrono::seconds(5));
  beast::get_lowest_layer(wss).connect(at);
  wss.next_layer().set_verify_mode(ssl::verify_peer);
  wss.next_layer().handshake(ssl::stream_base::client);
  wss.handshake("127.0.0.1", "/relay");
  wss.write(asio::buffer(std::string(R"({"t":"create","v":1})")));
  beast::flat_buffer buffer;
  wss.read(buffer);
  const auto welcome = online::ParseRelay(beast::buffers_to_string(buffer.data()));
  ASSERT_TRUE(welcome.has_value());
  EXPECT_TRUE(std::holds_alternative<online::Welcome>(*welcome));

  // Plain ws:// to a TLS relay gets nowhere, and the relay goes on.
  beast::error_code error;
  websocket::stream<beast::tcp_stream> plain(io);
  beast::get_lowest_layer(plain).expires_after(std::chrono::seconds(5));
  beast::get_lowest_layer(plain).connect(at);
  // The upgrade request goes out as plain text where the relay waits for a TLS handshake. The
  // failure is expected, so it is taken as an error code and not as an exception.
  plain.handshake("127.0.0.1", "/relay", error);
  EXPECT_TRUE(error);
  // Signal 0 is not delivered; kill just reports whether the process is still there.
  EXPECT_EQ(std::system(("kill -0 " + std::to_string(relay.Process().Pid())).c_str()), 0);
}

TEST(RelayTls, AMissingCertificateIsNamed) {
  korvane_test::ServerProcess relay(KORVANE_RELAY_BINARY,
                                    {"--listen", "127.0.0.1:0", "--tls-cert", "/nonexistent.pem",
                                     "--tls-key", "/nonexistent.key"});
  EXPECT_EQ(relay.Wait(), 1);
  EXPECT_NE(relay.Log().find("--tls-cert /nonexistent.pem"), std::string::npos) << relay.Log();
}

}  // namespace
}  // namespace relay_test
