// SPDX-License-Identifier: MIT
// The online match of a headless run, on the relays of the command line through Boost.Beast,
// or played back from a recording's friend lines. Linked only into a build that plays online;
// it installs itself as the run's maker of online matches.
#include <chrono>
#include <cstdio>

#include "app/back_key.h"
#include "app/online_seam.h"
#include "app/record.h"
#include "online/client_session.h"
#include "online/protocol.h"
#include "platform/beast/beast_web_socket.h"
#include "platform/timers.h"
#include "platform/trace.h"

namespace app {
namespace {

// How long wait-friend waits in real time for a friend's word, and how much virtual time it
// lets pass for the game to take what arrived.
constexpr auto kFriendWait = std::chrono::seconds(120);
constexpr uint64_t kLongestTaking = 60000;
constexpr uint32_t kNetworkTurnMs = 20;

// The relay's address as the network takes it: the relay answers at /relay.
std::string RelayUrl(const std::string& given) {
  const size_t authority = given.find("//") + 2;
  return given.find('/', authority) == std::string::npos ? given + "/relay" : given;
}

void Tell(const std::string& line) { std::fprintf(stderr, "korvane: %s\n", line.c_str()); }

class HeadlessMatch final : public HeadlessOnline {
 public:
  HeadlessMatch(const CommandLine& commandLine, int replaySeat, Recorder* recorder)
      : recorder_(recorder),
        maker_(replaySeat != 0 ? replaySeat == 1 : commandLine.onlineCode.empty()) {
    online::SessionCalls calls;
    calls.startMatch = StartMatchNow;
    calls.tell = Tell;
    calls.roomMade = [](const std::string& code) {
      Tell("room " + code);
      platform::trace::Event("online", {{"what", "room"}, {"code", code}});
    };
    if (recorder_ != nullptr) {
      calls.friendArrived = [this](const online::FriendAction& action) { Note(action); };
    }
    if (replaySeat != 0) {
      session_ = std::make_unique<online::ClientSession>(replaySeat, std::move(calls));
      return;
    }
    std::string code;
    if (!commandLine.onlineCode.empty()) {
      code = online::NormaliseCode(commandLine.onlineCode);
      if (code.empty()) {
        fault_ = "'" + commandLine.onlineCode + "' is no room's code (8 letters and digits)";
        return;
      }
    }
    std::vector<std::string> relays;
    for (const std::string& relay : commandLine.relays) relays.push_back(RelayUrl(relay));
    if (recorder_ != nullptr) {
      ScriptCommand seat;
      seat.op = ScriptOp::kOnline;
      seat.ms = code.empty() ? 1 : 2;
      recorder_->Note(commandLine.startTick, seat);
    }
    session_ = std::make_unique<online::ClientSession>(
        std::move(relays), code, platform::beast::ConnectBeastWebSocket, std::move(calls));
  }

  void BeforeFrameStep() override { session_->BeforeFrameStep(); }
  void AfterFrameStep() override { session_->AfterFrameStep(); }
  void LocalPenDown(const std::function<void()>& deliver) override {
    session_->LocalPenDown(deliver);
  }
  void Observe() override { session_->Observe(); }
  void Closing() override { session_->Closing(); }
  void AfterCommand() override { session_->Pump(); }

  std::string WaitFriend(platform::headless::HeadlessBackend& backend) override {
    // The maker's first wait is for the friend to join; every other one for the friend's next
    // action, counted, so that one that came early is not waited for again.
    const bool forJoin = maker_ && !joinWaited_;
    const auto deadline = std::chrono::steady_clock::now() + kFriendWait;
    uint64_t taking = 0;
    for (;;) {
      session_->Pump();
      if (!Fault().empty()) return Fault();
      if (session_->Ended() || backend.Window().Ended()) return {};
      if (forJoin && session_->FriendThere()) {
        joinWaited_ = true;
        return {};
      }
      if (!forJoin && session_->FriendActionsApplied() > actionsWaited_) {
        ++actionsWaited_;
        return {};
      }
      if (session_->FriendActionWaiting()) {
        // Arrived, but the game takes it only once it would take a tap: time runs to then.
        if (++taking > kLongestTaking) return "the game never took the friend's action";
        if (!backend.Wait(1)) return {};
        continue;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        return forJoin ? "no friend joined within 120 s" : "no word from the friend within 120 s";
      }
      session_->WaitForNetwork(kNetworkTurnMs);
    }
  }

  void Friend(const ScriptCommand& command) override {
    online::FriendAction action;
    switch (command.op) {
      case ScriptOp::kFriendJoin:
        action.kind = online::FriendAction::Kind::kJoin;
        break;
      case ScriptOp::kFriendMove:
        action.kind = online::FriendAction::Kind::kMove;
        action.cell = static_cast<int>(command.ms);
        break;
      case ScriptOp::kFriendNext:
        action.kind = online::FriendAction::Kind::kNext;
        break;
      default:
        action.kind = online::FriendAction::Kind::kLeave;
        break;
    }
    session_->Friend(action);
  }

  std::string Fault() const override {
    return !fault_.empty() ? fault_ : session_ != nullptr ? session_->Fault() : std::string();
  }

 private:
  void Note(const online::FriendAction& action) {
    ScriptCommand command;
    switch (action.kind) {
      case online::FriendAction::Kind::kJoin:
        command.op = ScriptOp::kFriendJoin;
        break;
      case online::FriendAction::Kind::kMove:
        command.op = ScriptOp::kFriendMove;
        command.ms = static_cast<uint32_t>(action.cell);
        break;
      case online::FriendAction::Kind::kNext:
        command.op = ScriptOp::kFriendNext;
        break;
      case online::FriendAction::Kind::kLeave:
        command.op = ScriptOp::kFriendLeave;
        break;
    }
    recorder_->Note(platform::GetTickCount(), command);
  }

  Recorder* recorder_;
  // This game makes the room (seat 1), known before the relay has answered.
  bool maker_;
  std::unique_ptr<online::ClientSession> session_;
  std::string fault_;
  bool joinWaited_ = false;
  uint64_t actionsWaited_ = 0;
};

std::unique_ptr<HeadlessOnline> MakeHeadlessMatch(const CommandLine& commandLine, int replaySeat,
                                                  Recorder* recorder) {
  return std::make_unique<HeadlessMatch>(commandLine, replaySeat, recorder);
}

// Linked as an object of the program, so that the maker is installed before main runs.
const bool installed = (headlessOnlineMaker = MakeHeadlessMatch, true);

}  // namespace
}  // namespace app
