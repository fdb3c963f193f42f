// SPDX-License-Identifier: MIT
// The network role's shared parts: the relay addresses it takes, and the in-process pair.
#include <gtest/gtest.h>

#include "platform/web_socket.h"

namespace {

// For a refused address the columns after good are placeholders and are not compared.
struct AddressCase {
  const char* url;
  bool good;
  bool secure;
  const char* host;
  const char* port;
  const char* path;
};

class SocketAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(SocketAddressTest, ReadsOnlyWholeWebSocketAddresses) {
  const AddressCase& c = GetParam();
  platform::SocketAddress address;
  ASSERT_EQ(platform::ParseSocketAddress(c.url, &address), c.good) << c.url;
  if (!c.good) return;
  EXPECT_EQ(address.secure, c.secure);
  EXPECT_EQ(address.host, c.host);
  EXPECT_EQ(address.port, c.port);
  EXPECT_EQ(address.path, c.path);
}

// The port must be written out and lie within 1 to 65535, so 0 and 70000 are refused. An IPv6 host
// loses its brackets, and a missing path becomes "/".
INSTANTIATE_TEST_SUITE_P(
    Addresses, SocketAddressTest,
    ::testing::Values(
        AddressCase{"ws://127.0.0.1:8480/relay", true, false, "127.0.0.1", "8480", "/relay"},
        AddressCase{"wss://play.example:443/relay", true, true, "play.example", "443", "/relay"},
        AddressCase{"ws://[::1]:9000", true, false, "::1", "9000", "/"},
        AddressCase{"ws://host/relay", false, false, "", "", ""},
        AddressCase{"ws://host:0/relay", false, false, "", "", ""},
        AddressCase{"ws://host:70000", false, false, "", "", ""},
        AddressCase{"ws://:80", false, false, "", "", ""},
        AddressCase{"http://host:80", false, false, "", "", ""}));

TEST(WebSocketPair, CarriesMessagesInOrderAndBothEndsHearTheClose) {
  auto [a, b] = platform::WebSocketPair();
  a->Send("one");
  a->Send("two");
  // The opening comes first in the same queue, so two messages make three events.
  std::vector<platform::SocketEvent> got = b->TakeEvents();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, platform::SocketEvent::Kind::kOpen);
  EXPECT_EQ(got[1].text, "one");
  EXPECT_EQ(got[2].text, "two");
  b->Close();
  a->Send("lost");
  EXPECT_TRUE(a->WaitForEvents(0));
  got = a->TakeEvents();
  // Nothing was taken from a before, so older events may precede the close; only the last one is
  // checked.
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().kind, platform::SocketEvent::Kind::kClosed);
  got = b->TakeEvents();
  // Exactly one event: b hears its own close, and the text sent after it never arrives.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, platform::SocketEvent::Kind::kClosed);
}

TEST(WebSocketConnector, WithoutANetworkEveryConnectionClosesSayingSo) {
  // A failed connection still yields a usable socket. The reason arrives as the text of a closing
  // event, so callers handle it like any other close.
  platform::WebSocketPtr socket = platform::ConnectWebSocket("ws://127.0.0.1:1/relay");
  const std::vector<platform::SocketEvent> got = socket->TakeEvents();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, platform::SocketEvent::Kind::kClosed);
  EXPECT_NE(got[0].text.find("no network"), std::string::npos);
}

}  // namespace
