// SPDX-License-Identifier: MIT
// korvane-relay: two games play one online match through it.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "relay/options.h"
#include "relay/server.h"

int main(int argc, char** argv) {
  // A store's connection that breaks fails its call; it must not end the relay.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<relay::Options> options = relay::ParseOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "korvane-relay: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(relay::kUsage, stdout);
    return 0;
  }
  return relay::Serve(*options);
}
