// SPDX-License-Identifier: MIT
#pragma once
// The network role in the browser: the page's own WebSocket (same origin, wss on https), the
// browser running the connection and the page handing back what it did.
#include <string>

#include "platform/web_socket.h"

namespace platform::web {

// A connection through the page to url (ws:// or wss://).
WebSocketPtr ConnectPageWebSocket(const std::string& url);

// What the page's connection id did: kind is a SocketEvent::Kind's number; text the message,
// or why it closed.
void PageSocketEvent(int id, int kind, const char* text);

}  // namespace platform::web
