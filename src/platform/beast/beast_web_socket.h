// SPDX-License-Identifier: MIT
#pragma once
// The network role on Boost.Beast: each connection runs on a background thread of its own and
// hands what it receives to the UI thread through its queue.
#include <string>

#include "platform/web_socket.h"

namespace platform::beast {

WebSocketPtr ConnectBeastWebSocket(const std::string& url);

}  // namespace platform::beast
