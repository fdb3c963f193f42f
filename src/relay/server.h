// SPDX-License-Identifier: MIT
#pragma once
// The relay's network side: WebSocket at /relay, /healthz, /metrics and the page's files on
// one port, until SIGTERM drains it.
#include "relay/options.h"

namespace relay {

// Serves until stopped; the exit status (0 after a drain, 1 when it could not start).
int Serve(const Options& options);

}  // namespace relay
