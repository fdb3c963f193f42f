// SPDX-License-Identifier: MIT
#pragma once
// One game's side of an online match: the two-player match of one screen, whose other player
// sits at another device. It stands in the game's input path, not in its rules: what the local
// player's taps did (a move placed, the next round begun or the match ended, the back button)
// goes to the relay; the friend's moves and next taps come back through the game's own tap
// path as soon as the game would take a tap there; the local player's taps on the friend's
// turn are consumed without effect, as on the computer's turn.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/board.h"
#include "online/protocol.h"
#include "online/room_rules.h"
#include "platform/web_socket.h"

namespace online {

// What the friend did, as the session takes it from the relay or a recorded script.
struct FriendAction {
  enum class Kind { kJoin, kMove, kNext, kLeave };
  Kind kind = Kind::kMove;
  int cell = -1;
  std::string reason = "the friend left";  // leave: how the match ended
};

struct SessionCalls {
  // Opens the game screen of a two-player match, as the Start button does.
  std::function<void()> startMatch;
  // Each friend's action as it arrives, for a recording of the session.
  std::function<void(const FriendAction&)> friendArrived;
  // The room's code once the relay has made the room.
  std::function<void(const std::string& code)> roomMade;
  // The friend left or is away, the match ended, the relay refused: one line for the player.
  std::function<void(const std::string& line)> tell;
};

class ClientSession {
 public:
  using Connector = std::function<platform::WebSocketPtr(const std::string& url)>;

  // A session on the relays (tried in turn when a connection is lost): it makes a room when
  // code is empty, else joins it.
  ClientSession(std::vector<std::string> relays, std::string code, Connector connect,
                SessionCalls calls);
  // A session with no relay, the friend's actions told by Friend (a recording played back).
  ClientSession(int seat, SessionCalls calls);
  ~ClientSession();
  ClientSession(const ClientSession&) = delete;
  ClientSession& operator=(const ClientSession&) = delete;

  // Takes what the network brought and acts on it; reconnects a lost connection. UI thread.
  void Pump();
  // Waits in real time, at most ms, for the network.
  void WaitForNetwork(uint32_t ms);
  // A friend's action from a recording, as though the relay had brought it.
  void Friend(const FriendAction& action);

  // The seams in the game's loop and input path.
  void BeforeFrameStep();
  void AfterFrameStep();
  // A local pen-down; deliver hands it to the game.
  void LocalPenDown(const std::function<void()>& deliver);
  // After any other local input.
  void Observe();
  // The program is closing.
  void Closing();

  int Seat() const { return seat_; }
  const std::string& Code() const { return code_; }
  bool FriendThere() const { return friendThere_; }
  bool MatchStarted() const { return matchStarted_; }
  // The friend's moves, next taps and leaving that the game has applied.
  uint64_t FriendActionsApplied() const { return friendApplied_; }
  // A friend's action has arrived that the game has not yet applied.
  bool FriendActionWaiting() const { return !queue_.empty() || friendMoveTapped_.has_value(); }
  // The match is over for this session (left, ended by the relay, refused).
  bool Ended() const { return ended_; }
  // Why the session could not play at all (the relay refused the room, no relay answered).
  const std::string& Fault() const { return fault_; }

  // The rules state of the local game, as both games and the relay hash it.
  Rules LocalRules() const;

 private:
  int FriendSeat() const { return 3 - seat_; }
  bool FriendsTurn() const;
  void Connect();
  void Send(const ClientMessage& message);
  void SendSync();
  void Request(Request type, int cell = -1);
  void Handle(const std::string& text);
  void HandleEvent(const Event& event);
  void Adopt(const State& state);
  void Queue(const FriendAction& action);
  void TryStart();
  void TryApply();
  void CheckHash();
  // The session's end; the match ends in the game too unless the program is closing.
  void End(const std::string& line, bool backToSelection = true);
  void Lost(const std::string& why);

  std::vector<std::string> relays_;
  size_t relayIndex_ = 0;
  Connector connect_;
  SessionCalls calls_;
  platform::WebSocketPtr socket_;
  bool live_ = false;           // on a relay, not a recording
  bool welcomed_ = false;       // the relay has given this connection its seat
  int failedConnects_ = 0;      // in a row
  uint64_t nextConnectAt_ = 0;  // real milliseconds

  int seat_ = 0;
  std::string code_;
  std::string token_;
  uint64_t version_ = 0;
  uint8_t markOneStarts_ = 1;
  bool friendThere_ = false;
  bool matchStarted_ = false;
  bool matchOver_ = false;  // the match ended with its last next; phase 3
  bool ended_ = false;
  std::string fault_;

  std::deque<FriendAction> queue_;
  // The friend's move handed to the tap path, waiting for the frame step to place it.
  std::optional<int> friendMoveTapped_;
  uint64_t friendApplied_ = 0;
  // Own moves and next taps the relay has not yet answered with their event, in order: sent
  // again through the relay a lost connection resumes on, once it has told what it applied.
  std::deque<ClientMessage> outbox_;
  std::optional<uint64_t> resendAt_;  // the version a resumed room stood at
  int OwnPending() const { return static_cast<int>(outbox_.size()); }
  void OwnAnswered();
  void Resend();
  // Local next taps that the friend's own next beat to the relay: the same next, taken once.
  int nextsBeaten_ = 0;
  std::optional<std::pair<uint64_t, uint32_t>> hashToCheck_;
  bool syncing_ = false;
  game::Board seenBoard_{};
};

}  // namespace online
