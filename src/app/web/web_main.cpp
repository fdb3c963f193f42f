// SPDX-License-Identifier: MIT
// The entry of the browser build. The page calls main with the same command line as the
// native program: "--headless --script FILE ..." runs a script on virtual time to its end, as
// korvane --headless does; anything else starts the game on the web backend and returns, the
// browser's frames and events driving it from then on through the functions below.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/shell.h"
#include "app/window_session.h"
#include "package/package.h"
#include "platform/settings_store.h"
#include "platform/trace.h"
#include "platform/wave_out.h"
#include "platform/web/web_backend.h"

namespace {

std::unique_ptr<platform::web::WebBackend> webBackend;
std::string lastStateLine;  // the text korvane_state hands the page, kept until the next call
std::string lastPackageFault;  // and korvane_package_fault's

EM_JS(void, ReportEnd, (int code), { Module.page.ended(code); });
// Each of the game's events, as the trace writes it, for the page's screen reader.
EM_JS(void, ReportEvent, (const char* line), { Module.page.event(UTF8ToString(line)); });

void Ended(int code) { ReportEnd(app::EndGame(code)); }

int RunInPage() {
  webBackend = std::make_unique<platform::web::WebBackend>();
  app::ConnectKeys(webBackend->Window());
  platform::trace::SetListener([](const std::string& line) { ReportEvent(line.c_str()); });
  webBackend->Window().SetEndHandler(Ended);
  if (!app::StartGame(1)) {
    Ended(0);
    return 0;
  }
  webBackend->Window().RunMessageLoop();
  return 0;
}

}  // namespace

extern "C" {

// The ms until the page should call again, or -1 when the game has ended.
EMSCRIPTEN_KEEPALIVE int korvane_frame() { return webBackend ? webBackend->Window().Frame() : -1; }

// kind: a code of web/input-codes.txt, as the page's INPUT table gives it.
EMSCRIPTEN_KEEPALIVE void korvane_input(int kind, int x, int y) {
  using Input = platform::web::WebWindow::Input;
  if (!webBackend || kind < 0 || kind >= platform::web::kPageInputCount) return;
  webBackend->Window().Deliver(static_cast<Input>(kind), static_cast<uint16_t>(x),
                               static_cast<uint16_t>(y));
}

// name: one of the game's keys ("7", "kp-enter", "m"...); any other name does nothing.
EMSCRIPTEN_KEEPALIVE void korvane_key(const char* name) {
  if (webBackend && name != nullptr) webBackend->Window().PressKey(name);
}

EMSCRIPTEN_KEEPALIVE int korvane_muted() { return platform::SoundMuted() ? 1 : 0; }

// Why the package at path cannot be read, or "" when it can: the page says so before the game
// starts, as a download that did not arrive whole.
EMSCRIPTEN_KEEPALIVE const char* korvane_package_fault(const char* path) {
  Package package;
  lastPackageFault = OpenPackageWithReason(&package, path == nullptr ? "" : path);
  ClosePackage(&package);
  return lastPackageFault.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* korvane_state() {
  lastStateLine = app::StateLine(platform::GetTickCount());
  return lastStateLine.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  app::CommandLine commandLine;
  std::string error;
  if (!app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &commandLine,
                             &error)) {
    std::fprintf(stderr, "korvane: %s\n", error.c_str());
    ReportEnd(2);
    return 2;
  }
  if (!commandLine.settingsDir.empty()) platform::SetSettingsRoot(commandLine.settingsDir);
  if (!commandLine.dataFile.empty()) SetPackagePath(commandLine.dataFile);
  if (commandLine.headless) {
    const int status = app::RunHeadless(commandLine);
    std::fflush(stdout);
    ReportEnd(status);
    return status;
  }
  RunInPage();
  // The page's frames go on after main: the runtime stays.
  emscripten_exit_with_live_runtime();
  return 0;
}
