// SPDX-License-Identifier: MIT
#include "app/headless_runner.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/back_key.h"
#include "app/game_keys.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "audio/audio_out.h"
#include "game/match_state.h"
#include "platform/wave_out.h"

// Present only in a program built with a sanitizer, whose allocator the C library's counts
// do not see.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace app {
namespace {

constexpr uint32_t kTapMs = 50;  // how long a tap holds the pen down

bool ReadAll(const std::string& path, std::string* text) {
  if (path == "-") {
    text->assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The bytes of heap the program holds now, so that a long run can show that it holds no more
// than it did earlier.
size_t HeapInUse() {
  if (__sanitizer_get_current_allocated_bytes != nullptr) {
    return __sanitizer_get_current_allocated_bytes();
  }
  return mallinfo2().uordblks;
}

// The whole run, start-up to close, as fast as it goes; then what a frame step cost in real
// time. Frame steps are the frame timer's procedure calls.
int RunTimed(platform::headless::HeadlessBackend& backend) {
  const uint64_t virtualStart = backend.Clock().Now();
  const auto start = std::chrono::steady_clock::now();
  const int code = GameEntry(1);
  const std::chrono::duration<double> real = std::chrono::steady_clock::now() - start;
  const double seconds = real.count();
  const double virtualSeconds = double(backend.Clock().Now() - virtualStart) / 1000.0;
  const uint64_t steps = shellState.frameTimerCalls;
  const double perSecond = seconds > 0 ? double(steps) / seconds : 0;
  const double nsPerStep = steps > 0 ? seconds * 1e9 / double(steps) : 0;
  std::printf(
      "timedemo: %llu frame steps in %.4f s of real time: %.0f frame steps/s, %.0f ns per "
      "frame step (%.1f s of virtual time, %.0fx real time)\n",
      static_cast<unsigned long long>(steps), seconds, perSecond, nsPerStep, virtualSeconds,
      seconds > 0 ? virtualSeconds / seconds : 0);
  std::fflush(stdout);
  return code;
}

}  // namespace

HeadlessRunner::HeadlessRunner(platform::headless::HeadlessBackend& backend,
                               std::vector<ScriptCommand> commands, std::string shotsDir)
    : backend_(backend), commands_(std::move(commands)), shotsDir_(std::move(shotsDir)) {}

int HeadlessRunner::Run() {
  auto& window = backend_.Window();
  for (const ScriptCommand& command : commands_) {
    if (window.Ended()) break;
    if (!Execute(command)) {
      // Let the game shut down as it would on a close, so that its output is complete.
      window.Close();
      return 2;
    }
    window.Idle();
  }
  if (!window.Ended()) window.Close();
  return window.QuitCode();
}

bool HeadlessRunner::Execute(const ScriptCommand& command) {
  auto& window = backend_.Window();
  switch (command.op) {
    case ScriptOp::kWait:
      backend_.Wait(command.ms);
      return true;
    case ScriptOp::kDown:
      window.PenDown(command.x, command.y);
      return true;
    case ScriptOp::kMove:
      window.PenMove(command.x, command.y);
      return true;
    case ScriptOp::kUp:
      window.PenUp(command.x, command.y);
      return true;
    case ScriptOp::kTap:
      window.PenDown(command.x, command.y);
      if (window.Idle() && backend_.Wait(kTapMs)) window.PenUp(command.x, command.y);
      return true;
    case ScriptOp::kFocusLost:
      window.LoseFocus();
      return true;
    case ScriptOp::kFocusGained:
      window.GainFocus();
      return true;
    case ScriptOp::kShot: {
      std::error_code ignored;
      std::filesystem::create_directories(shotsDir_, ignored);
      const std::string path = shotsDir_ + "/" + command.name + ".png";
      if (!backend_.Display().WritePng(path)) {
        std::fprintf(stderr, "script:%d: cannot write %s\n", command.line, path.c_str());
        return false;
      }
      return true;
    }
    case ScriptOp::kState: {
      const std::string line = StateLine(backend_.Clock().TickCount()) + "\n";
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fflush(stdout);
      return true;
    }
    case ScriptOp::kClose:
      window.Close();
      return true;
    case ScriptOp::kBack:
      PressBackKey();
      return true;
    case ScriptOp::kKey:
      PressGameKey(command.name);
      return true;
  }
  return true;
}

std::string StateLine(uint32_t tick) {
  const size_t heap = HeapInUse();  // before the line's own buffers exist
  const game::MatchState& match = game::matchState;
  const ShellState& shell = shellState;
  std::string board;
  for (uint32_t cell : match.board) board += static_cast<char>('0' + (cell <= 2 ? cell : 9));
  std::ostringstream out;
  out << "{\"tick\":" << tick << ",\"gameState\":" << match.gameState << ",\"mode\":" << match.mode
      << ",\"unlockedLevel\":" << match.unlockedLevel << ",\"scoreOne\":" << match.scoreOne
      << ",\"scoreTwo\":" << match.scoreTwo << ",\"board\":\"" << board << "\""
      << ",\"markOneToMove\":" << int{match.markOneToMove}
      << ",\"logosDone\":" << int{shell.logosDone} << ",\"running\":" << int{shell.running}
      << ",\"active\":" << int{shell.active} << ",\"assetsLoaded\":" << int{shell.assetsLoaded}
      << ",\"currentTimerId\":" << shell.currentTimerId << ",\"winningLine\":" << match.winningLine
      << ",\"markFade\":" << match.markFade << ",\"heapInUse\":" << heap
      << ",\"clones\":" << audio::audioOut.cloneCount
      << ",\"muted\":" << int{platform::SoundMuted()} << "}";
  return out.str();
}

int RunHeadless(const CommandLine& commandLine) {
  std::string text;
  if (!commandLine.scriptFile.empty() && !ReadAll(commandLine.scriptFile, &text)) {
    std::fprintf(stderr, "korvane: cannot read the script %s: %s\n", commandLine.scriptFile.c_str(),
                 std::strerror(errno));
    return 2;
  }
  std::vector<ScriptCommand> commands;
  std::string error;
  if (!ParseScript(text, &commands, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }

  platform::headless::HeadlessOptions options;
  options.startTick = commandLine.startTick;
  options.lowColour = commandLine.lowColour;
  if (commandLine.pixelFormat555) options.display.formatFlags = 0;
  options.audioOutPath = commandLine.audioOut;
  platform::headless::HeadlessBackend backend(options);
  HeadlessRunner runner(backend, std::move(commands), commandLine.shotsDir);
  backend.Window().SetMessageLoop([&runner] { return runner.Run(); });
  if (commandLine.timedemo) return RunTimed(backend);
  return GameEntry(1);  // shown normally
}

}  // namespace app
