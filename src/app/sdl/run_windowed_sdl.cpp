// SPDX-License-Identifier: MIT
// The windowed game on SDL, with the window icon compiled into the program.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/run_windowed.h"
#include "app/window_icon.h"
#include "app/live/live_match.h"
#include "app/window_session.h"
#include "platform/beast/beast_web_socket.h"
#include "platform/sdl/sdl_backend.h"

namespace app {
namespace {

constexpr const char* kDefaultRelay = "ws://127.0.0.1:8480";
// The network is looked at this often while the window waits.
constexpr uint64_t kNetworkTurnMs = 20;

// The relays of --relay; else $KORVANE_RELAY; else the relay on this computer.
std::vector<std::string> Relays(const CommandLine& commandLine) {
  if (!commandLine.relays.empty()) return commandLine.relays;
  const char* given = std::getenv("KORVANE_RELAY");
  return {given != nullptr && *given != '\0' ? given : kDefaultRelay};
}

// The page a relay serves with --web, at the relay's own address over http(s).
std::string PageLink(const std::string& relay, const std::string& code) {
  const bool secure = relay.starts_with("wss://");
  std::string rest = relay.substr(secure ? 6 : 5);
  rest = rest.substr(0, rest.find('/'));
  return (secure ? "https://" : "http://") + rest + "/#join=" + code;
}

LiveMatch* windowMatch = nullptr;

// The match with a friend, its words in the window's title and on standard error.
std::unique_ptr<LiveMatch> StartLiveMatch(const CommandLine& commandLine,
                                          platform::sdl::SdlWindow& window) {
  const std::vector<std::string> relays = Relays(commandLine);
  auto told = [&window, relay = relays.front()](LiveStatus status, const std::string& words) {
    window.SetTitle("Korvane — " + words);
    std::string line = words;
    if (!line.empty()) line[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
    std::fprintf(stderr, "korvane: %s\n", line.c_str());
    if (status == LiveStatus::kWaiting && windowMatch != nullptr) {
      const std::string& code = windowMatch->Code();
      std::fprintf(stderr, "korvane: room %s\nkorvane: where the relay serves the page, your "
                   "friend joins at %s\n", code.c_str(), PageLink(relay, code).c_str());
    }
  };
  auto match = std::make_unique<LiveMatch>(relays, commandLine.onlineCode,
                                           platform::beast::ConnectBeastWebSocket, told);
  onlineSeam = match.get();
  windowMatch = match.get();
  LiveMatch* live = match.get();
  window.SetChore([live] {
    live->Pump();
    if (live->Status() == LiveStatus::kEnded && onlineSeam == live) onlineSeam = nullptr;
  }, kNetworkTurnMs);
  return match;
}

}  // namespace

const bool kWindowHasPads = true;

int RunWindowed(const CommandLine& commandLine) {
  platform::sdl::WindowOptions options;
  options.scale = static_cast<int>(commandLine.scale);
  options.fullscreen = commandLine.fullscreen;
  options.iconPng = kWindowIconPng;
  options.iconPngSize = kWindowIconPngSize;
  // The backend outlives the game, which shuts its sound down before returning, so SDL stops
  // only after the wave device is closed.
  platform::sdl::SdlBackend backend(options);
  if (!backend.Ready()) {
    std::fprintf(stderr, "korvane: %s\n", backend.Error().c_str());
    return 1;
  }
  std::unique_ptr<LiveMatch> live;
  if (commandLine.online) live = StartLiveMatch(commandLine, backend.Window());
  // A recording that stops says so in the title for a while too.
  const int status = PlayInWindow(backend.Window(), backend.Clock().StartTick(), commandLine,
                                  [&backend](const std::string& notice) {
                                    backend.Window().ShowTitleNotice(notice);
                                  });
  backend.Window().SetChore(nullptr, 0);
  onlineSeam = nullptr;
  windowMatch = nullptr;
  return status;
}

}  // namespace app
