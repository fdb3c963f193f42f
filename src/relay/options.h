// SPDX-License-Identifier: MIT
#pragma once
// korvane-relay's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "relay/hub.h"

namespace relay {

struct Options {
  std::string address = "127.0.0.1";
  uint16_t port = 8480;
  std::string redis;  // redis://HOST:PORT or unix:///PATH; empty: the embedded store
  std::string webDir;
  std::vector<std::string> allowOrigins;
  std::string tlsCert;
  std::string tlsKey;
  Limits limits;
  Expiry expiry;
  bool help = false;
};

extern const char kUsage[];

// The options, or the message that says which argument is wrong and why.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

}  // namespace relay
