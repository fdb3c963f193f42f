// SPDX-License-Identifier: MIT
#include "online/client_session.h"

#include <chrono>
#include <thread>
#include <variant>

#include "game/match_state.h"
#include "game/round_rules.h"
#include "game/screen_calls.h"
#include "platform/trace.h"

namespace online {
namespace {

// A lost relay is tried again this often, and given up after this many tries in a row: with
// two relays, about half a minute.
constexpr uint64_t kReconnectMs = 250;
// Lost counts with a greater-than test, so 120 failures in a row are borne and the 121st ends the
// session; a welcome sets the count back to 0.
constexpr int kConnectTries = 120;

// Steady time, so a change of the wall clock can neither hurry nor hold up a reconnect. The number
// means nothing by itself and is only compared with nextConnectAt_.
uint64_t RealMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// Where the game's tap path takes a tap for the cell: its centre.
void TapCell(int cell) {
  const game::CellEdges edges = game::CellHitTable[static_cast<size_t>(cell)];
  // Cells 0 and 1 are neighbours in a row, so the difference of their right edges is one cell's
  // width; the same size serves for the height. Half of it back from the right and bottom edges is
  // the centre.
  constexpr uint16_t kCellSize = game::CellHitTable[1].right - game::CellHitTable[0].right;
  game::GameTap(static_cast<uint16_t>(edges.right - kCellSize / 2),
                static_cast<uint16_t>(edges.bottom - kCellSize / 2));
}

// True as soon as the round is decided, even while the winning marks still fade; NextAccepted is
// the stricter test that also waits for the fade.
bool RoundOver(game::GameState state) {
  return state == game::kMarkOneWon || state == game::kMarkTwoWon || state == game::kDraw;
}

// The game takes a tap that starts the next round (or ends the match) now.
bool NextAccepted() {
  const game::MatchState& m = game::matchState;
  return ((m.gameState == game::kMarkOneWon || m.gameState == game::kMarkTwoWon) &&
          m.markFade == game::kWinRampEnd) ||
         m.gameState == game::kDraw;
}

const char* KindName(FriendAction::Kind kind) {
  switch (kind) {
    case FriendAction::Kind::kJoin:
      return "join";
    case FriendAction::Kind::kMove:
      return "move";
    case FriendAction::Kind::kNext:
      return "next";
    case FriendAction::Kind::kLeave:
      return "leave";
  }
  return "";
}

}  // namespace

// Connects at once, so relays must hold at least one address: Connect takes the index modulo their
// number. The code is empty for a new room and is filled in by the first welcome.
ClientSession::ClientSession(std::vector<std::string> relays, std::string code, Connector connect,
                             SessionCalls calls)
    : relays_(std::move(relays)),
      connect_(std::move(connect)),
      calls_(std::move(calls)),
      live_(true),
      code_(std::move(code)) {
  Connect();
}

// live_ stays false here, which makes Pump and WaitForNetwork return at once and keeps Request
// from sending; the rest of the session runs as in a live match.
ClientSession::ClientSession(int seat, SessionCalls calls) : calls_(std::move(calls)), seat_(seat) {
  platform::trace::Event("online", {{"what", "seat"}, {"seat", seat_}});
}

ClientSession::~ClientSession() = default;

// What the session already holds picks the hello: a token resumes the seat, no code makes a room,
// a code alone joins one. relayIndex_ only grows and is wrapped by the modulo, so with two relays
// index 3 means the second.
void ClientSession::Connect() {
  welcomed_ = false;
  socket_ = connect_(relays_[relayIndex_ % relays_.size()]);
  ClientMessage hello;
  hello.protocol = kProtocolVersion;
  if (!token_.empty()) {
    hello.type = Request::kResume;
    hello.code = code_;
    hello.token = token_;
    hello.version = version_;
  } else if (code_.empty()) {
    hello.type = Request::kCreate;
  } else {
    hello.type = Request::kJoin;
    hello.code = code_;
  }
  socket_->Send(Encode(hello));
}

void ClientSession::SendSync() {
  ClientMessage sync;
  sync.type = Request::kSync;
  Send(sync);
}

// With no connection the message is dropped here. Moves and nexts are not lost by that, since
// Request keeps them in outbox_ and Resend sends them after a resume.
void ClientSession::Send(const ClientMessage& message) {
  if (socket_ != nullptr) socket_->Send(Encode(message));
}

void ClientSession::Request(online::Request type, int cell) {
  ClientMessage message;
  message.type = type;
  message.cell = cell;
  // Compare and set on the room's version: what this game has applied, and its own requests
  // still on their way, each of which makes one event.
  message.version = version_ + static_cast<uint64_t>(OwnPending());
  // Stored only after the version is set, so a message does not count itself: with version_ 7 and
  // one request unanswered, it carries 8. A leave is not kept, because the session ends right
  // after it.
  if (type == Request::kMove || type == Request::kNext) outbox_.push_back(message);
  platform::trace::Event("online", {{"what", "send"},
                                    {"t", type == Request::kMove   ? "move"
                                          : type == Request::kNext ? "next"
                                                                   : "leave"},
                                    {"cell", cell}});
  if (live_) Send(message);
}

// Answers come in the order of sending, so the oldest request is the one answered. outbox_ may be
// empty already, when Adopt has cleared it in the meantime.
void ClientSession::OwnAnswered() {
  if (!outbox_.empty()) outbox_.pop_front();
}

// Numbers the waiting requests afresh, as events missed during the break have moved version_ on:
// at version_ 9 two requests go out with 9 and 10. resendAt_ is cleared first, so that the next
// event does not send them again.
void ClientSession::Resend() {
  resendAt_.reset();
  uint64_t version = version_;
  for (ClientMessage& message : outbox_) {
    message.version = version++;
    platform::trace::Event("online", {{"what", "resend"}, {"version", message.version}});
    Send(message);
  }
}

void ClientSession::Pump() {
  if (!live_ || ended_) return;
  if (socket_ == nullptr) {
    if (RealMs() < nextConnectAt_) return;
    Connect();
  }
  for (platform::SocketEvent& event : socket_->TakeEvents()) {
    switch (event.kind) {
      case platform::SocketEvent::Kind::kOpen:
        break;
      case platform::SocketEvent::Kind::kMessage:
        Handle(event.text);
        break;
      case platform::SocketEvent::Kind::kClosed:
        Lost(event.text);
        break;
    }
    // A close or a drain clears socket_; whatever followed it in this batch belonged to the
    // dropped connection.
    if (socket_ == nullptr) return;
  }
}

void ClientSession::Lost(const std::string& why) {
  socket_.reset();
  // A close that comes after End, in the same batch of events, must not start a reconnect.
  if (ended_) return;
  platform::trace::Event("online", {{"what", "lost"}, {"reason", why}});
  // The count goes up before the test. Without a token the first loss still gets one more try and
  // the second ends the session; with a token the full number of tries applies.
  if (++failedConnects_ > kConnectTries || (token_.empty() && failedConnects_ > 1)) {
    // Before a seat is had there is nothing to resume: the first failure is the answer.
    fault_ = "no relay answers (" + why + ")";
    End("the connection to the relay is lost: " + why);
    return;
  }
  // The first loss is retried on the next Pump, later ones after the pause. relayIndex_ moves on
  // as well, so each try goes to the next relay in the list.
  nextConnectAt_ = RealMs() + (failedConnects_ > 1 ? kReconnectMs : 0);
  ++relayIndex_;
}

void ClientSession::WaitForNetwork(uint32_t ms) {
  if (!live_ || ended_) return;
  if (socket_ == nullptr) {
    const uint64_t now = RealMs();
    if (now < nextConnectAt_) {
      const uint64_t rest = nextConnectAt_ - now;
      // Sleeps for the shorter of the two times: with 200 ms left and ms at 50 it sleeps 50, and
      // the Pump below then finds it too early to connect.
      std::this_thread::sleep_for(std::chrono::milliseconds(rest < ms ? rest : ms));
    }
    Pump();
    return;
  }
  static_cast<void>(socket_->WaitForEvents(ms));
}

void ClientSession::Handle(const std::string& text) {
  const std::optional<RelayMessage> parsed = ParseRelay(text);
  if (!parsed) {
    platform::trace::Event("online", {{"what", "unreadable"}});
    return;
  }
  if (const auto* welcome = std::get_if<Welcome>(&*parsed)) {
    welcomed_ = true;
    failedConnects_ = 0;
    // Must be read before token_ is overwritten: an empty token is the only sign that this is the
    // first seat and not a resume.
    const bool first = token_.empty();
    seat_ = welcome->seat;
    token_ = welcome->token;
    code_ = welcome->code;
    markOneStarts_ = static_cast<uint8_t>(welcome->markOneStarts);
    platform::trace::Event("online", {{"what", first ? "seat" : "back"}, {"seat", seat_}});
    if (first) {
      // Only the first welcome sets version_. On a resume it must keep the count of what this game
      // has taken, since the comparisons below rest on it.
      version_ = welcome->version;
      if (seat_ == 1 && calls_.roomMade) calls_.roomMade(code_);
      // The maker is there before anyone joins; a recording notes that as the friend's
      // arrival, so that its match opens when this one did.
      if (seat_ == 2) {
        friendThere_ = true;
        if (calls_.friendArrived) calls_.friendArrived({FriendAction::Kind::kJoin});
      }
    } else if (welcome->version < version_) {
      // The room stands behind what this game has taken, so its next events would look like old
      // ones and be dropped. The state it answers with sets version_ back to the room's.
      SendSync();
    } else {
      // The events missed come next; what is still unanswered after them never reached the
      // room, and goes again.
      resendAt_ = welcome->version;
      // Nothing was missed, so no event will come to set off the resend. Otherwise, with version_
      // 5 and the room at 7, events 6 and 7 are taken first and the resend follows 7.
      if (version_ >= *resendAt_) Resend();
    }
    TryStart();
  } else if (const auto* event = std::get_if<Event>(&*parsed)) {
    if (syncing_) return;  // the state that answers the sync holds it
    // Events must come without a gap: at version_ 5, event 6 is taken, 5 or lower is dropped as
    // seen, and 7 or higher asks for the whole state.
    if (event->version != version_ + 1) {
      if (event->version <= version_) return;  // seen already, as a resume may send it again
      syncing_ = true;
      platform::trace::Event("online", {{"what", "sync"}, {"reason", "gap"}});
      SendSync();
      return;
    }
    version_ = event->version;
    HandleEvent(*event);
    if (resendAt_ && version_ >= *resendAt_) Resend();
    // Only the newest hash is kept, as the game may lag behind several events. It is set after
    // HandleEvent, so that a friend's action still in queue_ holds the check back.
    hashToCheck_ = std::make_pair(event->version, event->hash);
    CheckHash();
  } else if (const auto* state = std::get_if<State>(&*parsed)) {
    Adopt(*state);
  } else if (const auto* refused = std::get_if<Refused>(&*parsed)) {
    // The state that follows puts this game right.
    OwnAnswered();
    platform::trace::Event("online", {{"what", "refused"}, {"reason", refused->reason}});
  } else if (const auto* error = std::get_if<Error>(&*parsed)) {
    const std::string told =
        error->code + (error->reason.empty() ? "" : " (" + error->reason + ")");
    if (token_.empty()) {
      // No seat was had: the room cannot be played at all.
      fault_ = "the relay refused: " + told;
      End(fault_);
    } else {
      // The seat's room is gone (ended, expired, its store lost): the match ends here too.
      End("the match ended: " + told);
    }
  } else if (std::holds_alternative<Drain>(*parsed)) {
    platform::trace::Event("online", {{"what", "drain"}});
    // Dropping the socket without going through Lost leaves the failure count alone, and the zero
    // time lets the next Pump connect to the next relay at once.
    socket_.reset();
    ++relayIndex_;
    nextConnectAt_ = 0;
  }
}

void ClientSession::HandleEvent(const Event& event) {
  const bool mine = event.seat == seat_;
  if (event.kind == "join") {
    // Seat 2 reported this arrival when it was welcomed, and a repeated join finds friendThere_
    // set, so a recording gets one join.
    if (!friendThere_ && seat_ == 1 && calls_.friendArrived)
      calls_.friendArrived({FriendAction::Kind::kJoin});
    friendThere_ = true;
    platform::trace::Event("online", {{"what", "friend"}, {"kind", "join"}});
    TryStart();
  } else if (event.kind == "move" || event.kind == "next") {
    const bool move = event.kind == "move";
    if (mine) {
      // version_ has just gone up by one and outbox_ now gets one shorter, so the version for the
      // next request stays the same: 7 with one pending gives 8, and so does 8 with none.
      OwnAnswered();
    } else if (!move && nextsBeaten_ < OwnPending() && queue_.empty() && matchStarted_ &&
               !RoundOver(game::matchState.gameState)) {
      // This game took its own player's next while the friend's was on its way: one next for
      // both, and the relay refuses the second.
      ++nextsBeaten_;
      ++friendApplied_;
      platform::trace::Event("online", {{"what", "friend"}, {"kind", "next"}, {"same", 1}});
    } else {
      Queue({move ? FriendAction::Kind::kMove : FriendAction::Kind::kNext, event.cell});
    }
  } else if (event.kind == "away" || event.kind == "back") {
    if (!mine) {
      platform::trace::Event("online", {{"what", "friend"}, {"kind", event.kind}});
      if (calls_.tell)
        calls_.tell(event.kind == "away" ? "the friend is away" : "the friend is back");
    }
  } else if (event.kind == "leave" || event.kind == "end") {
    // An own leave needs nothing more, since this session ended when it sent it. An end counts
    // whichever seat it names.
    if (!mine || event.kind == "end") {
      // After whatever the friend did before it, which the game still takes first.
      FriendAction leave;
      leave.kind = FriendAction::Kind::kLeave;
      if (event.kind == "end") leave.reason = "the match ended: " + event.reason;
      Queue(leave);
    }
  }
}

// Leaves version_ and hashToCheck_ alone, so a played-back match is not checked against a hash. A
// join does not enter queue_, as it only allows the start.
void ClientSession::Friend(const FriendAction& action) {
  switch (action.kind) {
    case FriendAction::Kind::kJoin:
      friendThere_ = true;
      platform::trace::Event("online", {{"what", "friend"}, {"kind", "join"}});
      TryStart();
      break;
    case FriendAction::Kind::kMove:
    case FriendAction::Kind::kNext:
    case FriendAction::Kind::kLeave:
      Queue(action);
      break;
  }
}

void ClientSession::Queue(const FriendAction& action) {
  if (calls_.friendArrived) calls_.friendArrived(action);
  platform::trace::Event(
      "online", {{"what", "friend"}, {"kind", KindName(action.kind)}, {"cell", action.cell}});
  queue_.push_back(action);
  TryApply();
}

// markOneToMove is nonzero on seat 1's turn. For local seat 2 the friend is seat 1, so 1 gives
// true; for local seat 1 the friend is seat 2, so 0 gives true.
bool ClientSession::FriendsTurn() const {
  return (game::matchState.markOneToMove != 0) == (FriendSeat() == 1);
}

// Called from several places and on every frame step, because the friend's arrival, the seat and
// the selection screen can come in any order. It does nothing until all are there, and nothing
// again once the match has started.
void ClientSession::TryStart() {
  if (matchStarted_ || ended_ || !friendThere_ || seat_ == 0) return;
  game::MatchState& m = game::matchState;
  if (m.gameState != game::kSelectionScreen || !calls_.startMatch) return;
  m.mode = game::kTwoPlayers;
  m.markOneStarts = markOneStarts_;
  m.markOneToMove = markOneStarts_;
  calls_.startMatch();
  if (m.gameState == game::kSelectionScreen) return;  // the screen is not there yet
  matchStarted_ = true;
  // The baseline for AfterFrameStep, which reports only marks that differ from it.
  seenBoard_ = m.board;
  platform::trace::Event("online", {{"what", "start"}, {"seat", seat_}});
}

void ClientSession::TryApply() {
  game::MatchState& m = game::matchState;
  while (!queue_.empty() && !ended_ && !friendMoveTapped_) {
    // A copy, because pop_front destroys the element while its reason or cell is still needed.
    const FriendAction action = queue_.front();
    if (action.kind == FriendAction::Kind::kLeave) {
      queue_.pop_front();
      ++friendApplied_;
      End(action.reason);
      return;
    }
    if (!matchStarted_) return;
    if (action.kind == FriendAction::Kind::kMove) {
      if (m.gameState != game::kPlaying || !FriendsTurn() || m.tapPending ||
          m.outcomeCheckPending || game::ElapsedSince(m.roundStartTime) <= game::kInputGuardMs) {
        // The move stays at the front of queue_ and is tried again around the next frame step.
        // Later actions wait behind it, which keeps the friend's order.
        return;
      }
      queue_.pop_front();
      // Holds back the rest of queue_ until AfterFrameStep sees the mark or finds the tap used up,
      // so one friend's move at a time is with the game. The move counts as applied only then.
      friendMoveTapped_ = action.cell;
      TapCell(action.cell);
    } else {
      if (!NextAccepted()) return;
      queue_.pop_front();
      TapCell(4);
      ++friendApplied_;
      if (m.gameState == game::kSelectionScreen) matchOver_ = true;
      // The tap may have cleared the board. Against the old round's board, an equal mark in the
      // same cell could pass for unchanged and its move would not be sent.
      seenBoard_ = m.board;
    }
  }
}

void ClientSession::BeforeFrameStep() {
  TryStart();
  TryApply();
}

void ClientSession::AfterFrameStep() {
  game::MatchState& m = game::matchState;
  if (!matchStarted_) return;
  for (int cell = 0; cell < 9; ++cell) {
    const uint32_t now = m.board[static_cast<size_t>(cell)];
    if (now == seenBoard_[static_cast<size_t>(cell)] || now == 0) continue;
    // Marks on the board carry the seat's number, 1 or 2, so equality means the local player
    // placed it.
    if (static_cast<int>(now) == seat_) {
      Request(Request::kMove, cell);
    } else if (friendMoveTapped_ == cell) {
      friendMoveTapped_.reset();
      ++friendApplied_;
    }
  }
  seenBoard_ = m.board;
  // A friend's tap the game consumed (a cell found taken: the two games differ) is given back
  // to the relay's judgement.
  if (friendMoveTapped_ && !m.tapPending &&
      m.board[static_cast<size_t>(*friendMoveTapped_)] != static_cast<uint32_t>(FriendSeat())) {
    friendMoveTapped_.reset();
    // Events that arrive before the answer are skipped, as the state already includes them.
    syncing_ = true;
    SendSync();
  }
  TryApply();
  CheckHash();
  Observe();
}

void ClientSession::LocalPenDown(const std::function<void()>& deliver) {
  game::MatchState& m = game::matchState;
  const game::GameState before = m.gameState;
  const bool friendsTurn = matchStarted_ && !ended_ && before == game::kPlaying && FriendsTurn();
  // The friend's move may be waiting in these same fields. Putting them back after deliver drops
  // the local tap and keeps the friend's.
  const uint8_t tapPending = m.tapPending;
  const uint16_t tapX = m.tapX;
  const uint16_t tapY = m.tapY;
  deliver();
  if (!matchStarted_ || ended_) return;
  // If the input moved the game out of play, as the back button does, nothing is put back and
  // Observe handles the change.
  if (friendsTurn && m.gameState == game::kPlaying) {
    // Consumed without effect, as on the computer's turn.
    m.tapPending = tapPending;
    m.tapX = tapX;
    m.tapY = tapY;
  } else if (RoundOver(before) && m.gameState != before) {
    // Set before Observe runs below, which would otherwise take the selection screen for the back
    // button and send a leave.
    if (m.gameState == game::kSelectionScreen) matchOver_ = true;
    seenBoard_ = m.board;
    Request(Request::kNext);
  }
  Observe();
}

void ClientSession::Observe() {
  if (!matchStarted_ || ended_ || matchOver_) return;
  if (game::matchState.gameState == game::kSelectionScreen) {
    // Back on the selection screen, and not through a match's last next: the back button.
    Request(Request::kLeave);
    End("left the match");
  }
}

// The leave goes out before End closes the socket. The false argument keeps End from going back to
// the selection screen while the program closes.
void ClientSession::Closing() {
  if (ended_) return;
  Request(Request::kLeave);
  End("closed", false);
}

void ClientSession::End(const std::string& line, bool backToSelection) {
  if (ended_) return;
  // Set before the calls below, so that anything they lead to finds the session ended and a second
  // End does nothing.
  ended_ = true;
  queue_.clear();
  platform::trace::Event("online", {{"what", "end"}, {"reason", line}});
  if (calls_.tell) calls_.tell(line);
  // The match ends here too: back to the selection screen.
  if (backToSelection && matchStarted_ && game::matchState.gameState != game::kSelectionScreen) {
    static_cast<void>(game::NewMatch());
  }
  if (socket_ != nullptr) socket_->Close();
}

Rules ClientSession::LocalRules() const {
  const game::MatchState& m = game::matchState;
  Rules rules;
  rules.board = m.board;
  rules.scoreOne = m.scoreOne;
  rules.scoreTwo = m.scoreTwo;
  rules.markOneToMove = m.markOneToMove;
  rules.markOneStarts = m.markOneStarts;
  // Tested first, because after the last next the game is on the selection screen and its state no
  // longer tells that a match ended.
  if (matchOver_) {
    rules.phase = Phase::kMatchEnded;
  } else if (m.gameState == game::kMarkOneWon || m.gameState == game::kMarkTwoWon) {
    rules.phase = game::MatchIsWon(m.scoreOne, m.scoreTwo) ? Phase::kMatchWon : Phase::kRoundOver;
  } else if (m.gameState == game::kDraw) {
    rules.phase = Phase::kRoundOver;
  }
  return rules;
}

void ClientSession::CheckHash() {
  if (!hashToCheck_ || syncing_ || !matchStarted_ || ended_) return;
  const game::MatchState& m = game::matchState;
  // Only once the game has caught up with every event and its own requests are answered.
  if (!queue_.empty() || friendMoveTapped_ || OwnPending() > nextsBeaten_ || m.tapPending ||
      m.outcomeCheckPending) {
    // hashToCheck_ is kept, so a later frame step tries again. One own next that the friend's has
    // beaten does not hold the check back: 1 pending is not more than 1 beaten.
    return;
  }
  const uint32_t hash = RulesHash(LocalRules());
  if (hash == hashToCheck_->second) {
    hashToCheck_.reset();
    return;
  }
  platform::trace::Event("online", {{"what", "sync"}, {"reason", "hash"}});
  hashToCheck_.reset();
  syncing_ = true;
  if (live_) SendSync();
}

// Takes the relay's state as the truth: requests and friend's actions still waiting are thrown
// away, since they were meant for a position that no longer counts.
void ClientSession::Adopt(const State& state) {
  syncing_ = false;
  version_ = state.version;
  outbox_.clear();
  resendAt_.reset();
  nextsBeaten_ = 0;
  hashToCheck_.reset();
  queue_.clear();
  friendMoveTapped_.reset();
  // Seats are numbered from 1 and the array from 0, so for local seat 1 the friend is found at
  // index 1.
  if (state.seats[static_cast<size_t>(FriendSeat() - 1)] != 0) friendThere_ = true;
  TryStart();
  if (!matchStarted_) return;
  Rules wanted;
  for (size_t cell = 0; cell < 9; ++cell)
    wanted.board[cell] = static_cast<uint32_t>(state.board[cell]);
  wanted.scoreOne = static_cast<uint16_t>(state.scoreOne);
  wanted.scoreTwo = static_cast<uint16_t>(state.scoreTwo);
  wanted.markOneToMove = static_cast<uint8_t>(state.markOneToMove);
  wanted.markOneStarts = static_cast<uint8_t>(state.markOneStarts);
  wanted.phase = static_cast<Phase>(state.phase);
  // Equal rules leave the game as it is, with no call to the screens and any running fade
  // undisturbed.
  if (RulesHash(LocalRules()) == RulesHash(wanted)) return;
  platform::trace::Event("online", {{"what", "adopt"}, {"version", state.version}});
  game::MatchState& m = game::matchState;
  if (wanted.phase == Phase::kMatchEnded) {
    // Must come before the game returns to the selection screen, or Observe would report it as
    // leaving.
    matchOver_ = true;
    if (m.gameState != game::kSelectionScreen) static_cast<void>(game::NewMatch());
    return;
  }
  // The relay's state, put into the game as its own steps would have left it: each change
  // that takes something off the frame told to the screens first.
  for (size_t cell = 0; cell < 9; ++cell) {
    if (m.board[cell] != wanted.board[cell] && m.board[cell] != 0) {
      game::screenCalls.markClearing(static_cast<int>(cell), m.board[cell]);
    }
    m.board[cell] = wanted.board[cell];
  }
  if (m.scoreOne != wanted.scoreOne) game::screenCalls.scoreChanging(1, m.scoreOne);
  if (m.scoreTwo != wanted.scoreTwo) game::screenCalls.scoreChanging(2, m.scoreTwo);
  m.scoreOne = wanted.scoreOne;
  m.scoreTwo = wanted.scoreTwo;
  m.markOneToMove = wanted.markOneToMove;
  m.markOneStarts = wanted.markOneStarts;
  // A tap or an outcome check left over from the replaced board would otherwise act on the new
  // one.
  m.tapPending = 0;
  m.outcomeCheckPending = 0;
  if (wanted.phase == Phase::kPlaying) {
    if (m.gameState != game::kPlaying) game::screenCalls.roundStarting();
    m.gameState = game::kPlaying;
    m.markFade = 0;
  } else {
    // The state tells only that the round is over, so the winner and the line are worked out from
    // the board; no winner means a draw.
    const game::RoundOutcome outcome = game::JudgeRound(game::ComputeMarkMasks(m.board));
    m.winningLine = outcome.line;
    m.gameState = outcome.winner == 1   ? game::kMarkOneWon
                  : outcome.winner == 2 ? game::kMarkTwoWon
                                        : game::kDraw;
    // The fade counts as finished, so NextAccepted allows the next tap at once.
    m.markFade = game::kWinRampEnd;
  }
  // Without this, AfterFrameStep would take the adopted marks of the local seat for new moves and
  // send them.
  seenBoard_ = m.board;
}

}  // namespace online
