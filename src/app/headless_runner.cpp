// SPDX-License-Identifier: MIT
#include "app/headless_runner.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "app/back_key.h"
#include "app/game_keys.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "audio/audio_out.h"
#include "game/match_state.h"
#include "platform/heap_in_use.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/trace.h"
#include "platform/wave_out.h"
#include "screens/selection_screen.h"

namespace app {
namespace {

// Plays a whole game from a script on the headless backend's virtual clock. RunHeadless reads and
// checks the script, builds the backend and the optional online match, and installs
// HeadlessRunner::Run as the window's message loop before it calls GameEntry. Run hands the
// commands to Execute one by one, lets the window go idle after each and stops at the first
// failure or when the window has ended. The game's state lives in globals, which StateLine and
// RunTimed read directly. Exit status 2 stands for a command, input or output that failed.
constexpr uint32_t kTapMs = 50;  // how long a tap holds the pen down

// A script is a few commands a line; anything this large is not one.
constexpr size_t kLargestScript = 4 * 1024 * 1024;

// The returned string is the fault, empty on success, and the script itself goes into text. Both
// sources, standard input for "-" and a named file, are held to the same size limit.
std::string ReadScript(const std::string& path, std::string* text) {
  if (path == "-") return platform::ReadBounded(0, "standard input", kLargestScript, text);
  platform::InputOptions options;
  options.limit = kLargestScript;
  return platform::ReadFileBounded(path, options, text);
}

// The whole run, start-up to close, as fast as it goes; then what a frame step cost in real
// time. Frame steps are the frame timer's procedure calls. A second line splits the run at the
// first frame step: start-up (the logos, the intro tune, every picture decoded) and the steps.
int RunTimed(platform::headless::HeadlessBackend& backend) {
  // The virtual clock counts milliseconds and is read on both sides of the run, because the start
  // tick need not be zero.
  const uint64_t virtualStart = backend.Clock().Now();
  const auto start = std::chrono::steady_clock::now();
  const int code = GameEntry(1);
  const auto end = std::chrono::steady_clock::now();
  const std::chrono::duration<double> real = end - start;
  const double seconds = real.count();
  const double virtualSeconds = double(backend.Clock().Now() - virtualStart) / 1000.0;
  // Each division is guarded, so a run without a frame step, or one too short to measure, prints
  // 0. For example, 600 steps in 0.5 s give 1200 steps/s and 833333 ns per step, start-up
  // included.
  const uint64_t steps = shellState.frameTimerCalls;
  const double perSecond = seconds > 0 ? double(steps) / seconds : 0;
  const double nsPerStep = steps > 0 ? seconds * 1e9 / double(steps) : 0;
  std::printf(
      "timedemo: %llu frame steps in %.4f s of real time: %.0f frame steps/s, %.0f ns per "
      "frame step (%.1f s of virtual time, %.0fx real time)\n",
      static_cast<unsigned long long>(steps), seconds, perSecond, nsPerStep, virtualSeconds,
      seconds > 0 ? virtualSeconds / seconds : 0);
  // The time of the first step means something only once a step has run. Here start-up is left out
  // of the average: of 0.5 s with 0.2 s of start-up, 600 steps share 0.3 s, which is 500000 ns
  // each.
  if (steps > 0) {
    const std::chrono::duration<double> startUp = shellState.firstFrameStepAt - start;
    const std::chrono::duration<double> stepping = end - shellState.firstFrameStepAt;
    std::printf(
        "timedemo split: %.2f ms of start-up before the first frame step, then %.0f ns per "
        "frame step\n",
        startUp.count() * 1e3, stepping.count() * 1e9 / double(steps));
  }
  // Standard output may be buffered when it is not a terminal; the flush puts these lines out
  // before later messages on standard error.
  std::fflush(stdout);
  return code;
}

}  // namespace

// The backend is kept by reference and must outlive the runner; the commands and the folder name
// are the runner's own.
HeadlessRunner::HeadlessRunner(platform::headless::HeadlessBackend& backend,
                               std::vector<ScriptCommand> commands, std::string shotsDir)
    : backend_(backend), commands_(std::move(commands)), shotsDir_(std::move(shotsDir)) {}

// Called by the window as its message loop, so it runs inside GameEntry and its result is the
// loop's result.
int HeadlessRunner::Run() {
  auto& window = backend_.Window();
  for (size_t i = 0; i < commands_.size(); ++i) {
    const ScriptCommand& command = commands_[i];
    // An output that failed is reported by whoever closes it; the run stops at once.
    const bool outputFailed =
        !platform::trace::Fault().empty() || !backend_.WaveOut().Fault().empty();
    // The output check comes first and short-circuits, so no further command is carried out once
    // an output has failed.
    if (outputFailed || !Execute(command)) {
      // Let the game shut down as it would on a close, so that its output is complete.
      window.Close();
      return 2;
    }
    // Idling comes before the online match gets its turn, so the window has already dealt with
    // this command when AfterCommand runs.
    window.Idle();
    if (online_ != nullptr) {
      online_->AfterCommand();
      if (const std::string fault = online_->Fault(); !fault.empty()) {
        std::fprintf(stderr, "korvane: %s\n", fault.c_str());
        window.Close();
        return 2;
      }
    }
    if (window.Ended()) {
      // Nothing is reported when the last command ended the game, since no command was lost. With
      // 10 commands and the end at i = 3, the message below counts 10 - 3 - 1 = 6 left over.
      if (i + 1 == commands_.size() || shellState.failed) break;  // a failure has said why
      // The game closed itself (its close button, Ctrl+Q): whoever wrote the rest should know
      // why it never ran.
      const size_t left = commands_.size() - i - 1;
      std::fprintf(stderr, "script:%d: the game closed here; %zu later %s not run\n", command.line,
                   left, left == 1 ? "command was" : "commands were");
      // Leaving the loop, unlike the returns above, still finishes the recording and gives back
      // the game's own quit code.
      break;
    }
  }
  // The recording gets the tick at which the script stopped, taken before the Close below can set
  // off anything more.
  if (recorder_ != nullptr) recorder_->Finish(backend_.Clock().TickCount());
  // A script need not end with `close`: running out of commands closes the game the same way.
  if (!window.Ended()) window.Close();
  return window.QuitCode();
}

// The outputs are taken by value so that the shot can join the copy as one more output, leaving
// the caller's list alone.
std::string ShotFault(const std::string& path, const std::vector<platform::NamedFile>& inputs,
                      std::vector<platform::NamedFile> outputs) {
  outputs.push_back({"the shot", path});
  return platform::SameFileFault(inputs, outputs);
}

std::string ShotsFault(const std::vector<ScriptCommand>& commands, const std::string& shotsDir,
                       const std::vector<platform::NamedFile>& inputs,
                       const std::vector<platform::NamedFile>& outputs) {
  const std::string folder = shotsDir.empty() ? std::string(".") : shotsDir;
  for (const ScriptCommand& command : commands) {
    if (command.op != ScriptOp::kShot) continue;
    const std::string path = folder + "/" + command.name + ".png";
    if (std::string fault = ShotFault(path, inputs, outputs); !fault.empty()) {
      return "script:" + std::to_string(command.line) + ": " + fault;
    }
  }
  return {};
}

namespace {

// The inputs a recording keeps: what the game received, not what the script looked at.
bool Recorded(ScriptOp op) {
  switch (op) {
    case ScriptOp::kWait:
    case ScriptOp::kShot:
    case ScriptOp::kState:
    case ScriptOp::kWaitFriend:
    case ScriptOp::kOnline:
      return false;
    // A new op is recorded unless it is listed above. The friend's lines land here too, since a
    // replay needs them as much as the pen.
    default:
      return true;
  }
}

// What the friend did, as opposed to `wait-friend` and `online`, which Execute treats separately.
bool FriendLine(ScriptOp op) {
  return op == ScriptOp::kFriendJoin || op == ScriptOp::kFriendMove ||
         op == ScriptOp::kFriendNext || op == ScriptOp::kFriendLeave;
}

}  // namespace

bool HeadlessRunner::Execute(const ScriptCommand& command) {
  auto& window = backend_.Window();
  // Noted before it is carried out, so the tick is the one at which the game received it. A tap is
  // left to its own case, which notes two lines instead of one.
  if (recorder_ != nullptr && Recorded(command.op) && command.op != ScriptOp::kTap) {
    recorder_->Note(backend_.Clock().TickCount(), command);
  }
  if (command.op == ScriptOp::kWaitFriend || command.op == ScriptOp::kOnline ||
      FriendLine(command.op)) {
    // Without a match these commands stop the run; passing over them would let the script go on in
    // a game that no longer follows it.
    if (online_ == nullptr) {
      std::fprintf(stderr, "script:%d: %s needs an online match (--online)\n", command.line,
                   FormatCommand(command).c_str());
      return false;
    }
    if (command.op == ScriptOp::kWaitFriend) {
      if (std::string fault = online_->WaitFriend(backend_); !fault.empty()) {
        std::fprintf(stderr, "script:%d: wait-friend: %s\n", command.line, fault.c_str());
        return false;
      }
    } else if (command.op != ScriptOp::kOnline) {
      online_->Friend(command);
    }
    // An `online` line has nothing to do at this point: RunHeadless took the seat from it before
    // the game started.
    return true;
  }
  switch (command.op) {
    case ScriptOp::kWait:
      // The result can be dropped, because Run asks the window whether it has ended after every
      // command.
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
    case ScriptOp::kTap: {
      // Recorded as its two halves, with the time between them.
      ScriptCommand half = command;
      half.op = ScriptOp::kDown;
      if (recorder_ != nullptr) recorder_->Note(backend_.Clock().TickCount(), half);
      window.PenDown(command.x, command.y);
      // The release is sent and noted only if the game is still there after the press. A tap begun
      // at tick 1000 is thus a down at 1000 and, 50 ms of virtual time later, an up; if the press
      // closes the game, the recording holds the down alone.
      if (window.Idle() && backend_.Wait(kTapMs)) {
        half.op = ScriptOp::kUp;
        if (recorder_ != nullptr) recorder_->Note(backend_.Clock().TickCount(), half);
        window.PenUp(command.x, command.y);
      }
      return true;
    }
    case ScriptOp::kFocusLost:
      window.LoseFocus();
      return true;
    case ScriptOp::kFocusGained:
      window.GainFocus();
      return true;
    case ScriptOp::kShot: {
      std::string fault;
      // From here each step runs only while fault is empty, so the first failure is the one
      // reported. The folder stays open for the later shots.
      if (!shots_.IsOpen()) fault = shots_.Make(shotsDir_);
      const std::string name = command.name + ".png";
      const std::string path = shots_.PathOf(name);
      // Judged again although ShotsFault passed it before the run: the path now comes from the
      // opened folder, and the files may have changed meanwhile.
      if (fault.empty()) fault = ShotFault(path, inputs_, outputs_);
      if (fault.empty()) fault = backend_.Display().WritePng(shots_, name);
      if (!fault.empty()) {
        std::fprintf(stderr, "script:%d: %s\n", command.line, fault.c_str());
        return false;
      }
      return true;
    }
    case ScriptOp::kState: {
      const std::string line = StateLine(backend_.Clock().TickCount()) + "\n";
      // A state line that cannot be written stops the run, so a reader of the output never
      // mistakes a gap for a complete run.
      if (std::string fault = platform::WriteStandardOutput(line); !fault.empty()) {
        std::fprintf(stderr, "script:%d: %s\n", command.line, fault.c_str());
        return false;
      }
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
    case ScriptOp::kPad:
      PressPadButton(command.name);
      return true;
    default:
      return true;
  }
}

std::string StateLine(uint32_t tick) {
  const size_t heap = platform::HeapInUse();  // before the line's own buffers exist
  const game::MatchState& match = game::matchState;
  const ShellState& shell = shellState;
  const screens::SelectionState& selection = screens::selectionState;
  std::string board;
  // One character a cell keeps the positions readable: cells 0, 1, 2 become "012", and a value
  // above 2 becomes '9' instead of spilling into a second digit.
  for (uint32_t cell : match.board) board += static_cast<char>('0' + (cell <= 2 ? cell : 9));
  std::ostringstream out;
  // The int{} casts keep a flag of a narrow integer type from being streamed as a character. No
  // value needs JSON escaping, since the only string is made of digits.
  out << "{\"tick\":" << tick << ",\"gameState\":" << match.gameState << ",\"mode\":" << match.mode
      << ",\"unlockedLevel\":" << match.unlockedLevel << ",\"scoreOne\":" << match.scoreOne
      << ",\"scoreTwo\":" << match.scoreTwo << ",\"board\":\"" << board << "\""
      << ",\"markOneToMove\":" << int{match.markOneToMove}
      << ",\"logosDone\":" << int{shell.logosDone} << ",\"running\":" << int{shell.running}
      << ",\"active\":" << int{shell.active} << ",\"assetsLoaded\":" << int{shell.assetsLoaded}
      << ",\"currentTimerId\":" << shell.currentTimerId << ",\"winningLine\":" << match.winningLine
      << ",\"markFade\":" << match.markFade << ",\"heapInUse\":" << heap
      << ",\"clones\":" << audio::audioOut.cloneCount
      << ",\"muted\":" << int{platform::SoundMuted()}
      << ",\"backgroundChoice\":" << selection.backgroundChoice
      << ",\"markOneChoice\":" << selection.markOneChoice
      << ",\"markTwoChoice\":" << selection.markTwoChoice << "}";
  return out.str();
}

// The order matters: what can be judged from the script and the paths comes first, then the
// backend, then the online match, and only then the game. After the game the outputs are closed,
// and their faults can still change the status.
int RunHeadless(const CommandLine& commandLine) {
  std::string text;
  // With no script file the text stays empty and parses to no commands, so the game starts and is
  // closed at once.
  if (!commandLine.scriptFile.empty()) {
    if (std::string fault = ReadScript(commandLine.scriptFile, &text); !fault.empty()) {
      std::fprintf(stderr, "korvane: %s\n", fault.c_str());
      return 2;
    }
  }
  std::vector<ScriptCommand> commands;
  std::string error;
  if (!ParseScript(text, &commands, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  const std::vector<platform::NamedFile> inputs = InputFiles(commandLine);
  const std::vector<platform::NamedFile> outputs = OutputFiles(commandLine);
  // Every shot the script will take is judged before the run, so that one over an input or
  // another output leaves every file as it was.
  if (std::string fault = ShotsFault(commands, commandLine.shotsDir, inputs, outputs);
      !fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    platform::trace::Discard();
    return 2;
  }

  platform::headless::HeadlessOptions options;
  options.startTick = commandLine.startTick;
  options.lowColour = commandLine.lowColour;
  if (commandLine.pixelFormat555) options.display.formatFlags = 0;
  options.audioOutPath = commandLine.audioOut;
  platform::headless::HeadlessBackend backend(options);
  // Opened with the backend, so that a path that cannot be written fails before the run.
  if (std::string fault = backend.WaveOut().Fault(); !fault.empty()) {
    std::fprintf(stderr, "korvane: %s\n", fault.c_str());
    return 2;
  }

  // An online match: on the relays, or the one a recording's `online` line replays.
  int replaySeat = 0;
  for (const ScriptCommand& command : commands) {
    // The first `online` line decides the seat and later ones are passed over. ParseScript admits
    // only 1 or 2, which leaves 0 free to mean that there is none.
    if (command.op == ScriptOp::kOnline && replaySeat == 0) replaySeat = static_cast<int>(command.ms);
  }
  // Declared before online, which is given a pointer to it, so that it is destroyed after it.
  Recorder recorder;
  std::unique_ptr<HeadlessOnline> online;
  if (commandLine.online || replaySeat != 0) {
    if (headlessOnlineMaker == nullptr) {
      std::fprintf(stderr, "korvane: this build of the game plays no online matches\n");
      return 2;
    }
    // Only a match played on the relays is recorded here, not a replayed one. The recorder is
    // opened before the match is made, because the maker takes it.
    if (commandLine.online && !commandLine.recordFile.empty()) {
      if (std::string fault =
              recorder.Open(commandLine.recordFile, commandLine.startTick, 1, commandLine.dataFile, true);
          !fault.empty()) {
        std::fprintf(stderr, "korvane: %s\n", fault.c_str());
        return 2;
      }
    }
    // Seat 0 asks for a match on the relays, so the command line's choice wins over an `online`
    // line in the script.
    online = headlessOnlineMaker(commandLine, commandLine.online ? 0 : replaySeat,
                                 recorder.IsOpen() ? &recorder : nullptr);
    if (const std::string fault = online->Fault(); !fault.empty()) {
      std::fprintf(stderr, "korvane: %s\n", fault.c_str());
      return 2;
    }
  }
  // Set before GameEntry so that the game finds the match from its start; it stays null in a game
  // without one.
  onlineSeam = online.get();

  // The commands are moved away here, so whatever needs to look through them must come earlier.
  HeadlessRunner runner(backend, std::move(commands), commandLine.shotsDir);
  runner.Protect(inputs, outputs);
  runner.PlayOnline(online.get(), recorder.IsOpen() ? &recorder : nullptr);
  // The loop refers to the local runner, which is sound because it runs within the GameEntry call
  // below.
  backend.Window().SetMessageLoop([&runner] { return runner.Run(); });
  int status = commandLine.timedemo ? RunTimed(backend) : GameEntry(1);  // shown normally
  // The match is destroyed when this function returns, so the global pointer to it must not be
  // left behind.
  onlineSeam = nullptr;
  // An online fault replaces only a status of 0, keeping a failure the game itself reported.
  if (online != nullptr && !online->Fault().empty() && status == 0) status = 2;
  if (recorder.IsOpen()) {
    if (std::string fault = recorder.Close(); !fault.empty()) {
      std::fprintf(stderr, "korvane: %s\n", fault.c_str());
      status = 2;
    }
  }
  // Done after the game has ended, and even if the recorder failed, so that each output's fault
  // gets its own message.
  if (std::string fault = backend.WaveOut().FinishRecording(); !fault.empty()) {
    std::fprintf(stderr, "korvane: %s\n", fault.c_str());
    status = 2;
  }
  return status;
}

}  // namespace app
