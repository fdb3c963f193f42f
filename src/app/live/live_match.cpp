// SPDX-License-Identifier: MIT
#include "app/live/live_match.h"

#include <array>
#include <utility>

#include "app/back_key.h"
#include "game/match_state.h"
#include "online/protocol.h"

namespace app {
namespace {

// Turns the progress of an online session into a status and a sentence for the player. The public
// calls pass their event to the ClientSession and then call Changed, which works out Status and
// Words afresh and tells the listener only when one of them differs. Lines the session sends
// arrive through Tell, which keeps them as flags or as the ending. Once ending_ is set the status
// stays kEnded. Whose turn it is comes from the global game::matchState.
struct Meaning {
  const char* says;
  const char* words;
};
// The session's lines, by what they hold, and what each means to the player.
constexpr std::array kMeanings{
    Meaning{"refused: no room", "No game has that code: check it with your friend"},
    Meaning{"refused: full", "That game already has two players"},
    Meaning{"refused: expired", "That game has expired: ask your friend for a new code"},
    Meaning{"refused: version",
            "The relay plays another version of Korvane: reload the page or update the game"},
    Meaning{"refused: origin", "The relay does not take games from this page"},
    Meaning{"refused: busy", "The relay is full just now: try again in a minute"},
    Meaning{"refused: rate", "Too many tries: wait a minute, then try again"},
    Meaning{"no relay answers", "The relay cannot be reached: check the connection"},
    Meaning{"not a code", "That is not a game's code: 8 letters and digits"},
    Meaning{"the friend left", "Your friend left"},
    Meaning{"ended: left", "Your friend left"},
    Meaning{"ended: gone", "Your friend lost the connection and did not come back"},
    Meaning{"ended: expired", "The game expired"},
    Meaning{"ended: busy", "The relay lost the game"},
    Meaning{"ended: bad token", "The relay lost the game"},
    Meaning{"ended: no room", "The game is over on the relay"},
    Meaning{"connection to the relay is lost", "The connection to the relay is lost"},
    Meaning{"left the match", "You left the game"},
    Meaning{"closed", "You left the game"},
};

}  // namespace

// The search for a path starts after "//", so the scheme's own slashes do not count as one. A bare
// host gets "/relay" added, while an address with any path, even a lone trailing slash, is left as
// given.
std::string RelayUrl(const std::string& given) {
  const size_t scheme = given.find("//");
  const size_t authority = scheme == std::string::npos ? 0 : scheme + 2;
  return given.find('/', authority) == std::string::npos ? given + "/relay" : given;
}

// Eases reading aloud: "ABCD2345" becomes "ABCD 2345". Any other length, the empty code included,
// is returned unchanged.
std::string GroupedCode(const std::string& code) {
  return code.size() == 8 ? code.substr(0, 4) + " " + code.substr(4) : code;
}

std::string PlayerWords(const std::string& line) {
  // The first row whose text occurs anywhere in the line wins, so a more specific text must stand
  // before a shorter one it contains.
  for (const Meaning& meaning : kMeanings) {
    if (line.find(meaning.says) != std::string::npos) return meaning.words;
  }
  return "The game ended: " + line;
}

LiveMatch::LiveMatch(std::vector<std::string> relays, const std::string& code,
                     online::ClientSession::Connector connect,
                     std::function<void(LiveStatus, const std::string&)> told)
    : told_(std::move(told)) {
  online::SessionCalls calls;
  calls.startMatch = PressStartKey;
  // The session's callback holds this object's address, so the object must stay where it is while
  // the session lives.
  calls.tell = [this](const std::string& line) { Tell(line); };
  std::string room;
  if (!code.empty()) {
    room = online::NormaliseCode(code);
    // A code that does not normalise sets the ending before any session exists, and so no relay is
    // contacted.
    if (room.empty()) ending_ = PlayerWords("not a code");
  }
  for (std::string& relay : relays) relay = RelayUrl(relay);
  if (ending_.empty()) {
    session_ = std::make_unique<online::ClientSession>(std::move(relays), room,
                                                       std::move(connect), std::move(calls));
  } else {
    // Nothing to play: a session with no relay, ended at once.
    session_ = std::make_unique<online::ClientSession>(1, std::move(calls));
    // The ending is already set, so a line the session sends on closing cannot replace the reason.
    session_->Closing();
  }
  // The listener may therefore be called before the constructor has returned.
  Changed();
}

void LiveMatch::Tell(const std::string& line) {
  // These lines are matched by their exact text. If the session words one differently, it falls to
  // the last branch and ends the match.
  if (line == "the friend is away") {
    away_ = true;
  } else if (line == "the friend is back") {
    away_ = false;
  } else if (line == "the friend asks for another match") {
    friendAsked_ = true;
  } else if (ending_.empty()) {
    // Every other line ends the match; one that could not be played at all says why.
    const bool fault = session_ != nullptr && !session_->Fault().empty();
    // The first ending is kept. With the fault "refused: full", a line "closed" still shows that
    // the game has two players. The null check covers a line sent while the session is being
    // constructed.
    ending_ = PlayerWords(fault ? session_->Fault() : line);
  }
}

void LiveMatch::Pump() {
  session_->Pump();
  // The request belongs to the finished match, so it lapses once the next one is under way.
  if (!session_->MatchOver()) friendAsked_ = false;
  Changed();
}

void LiveMatch::AfterFrameStep() {
  session_->AfterFrameStep();
  Changed();
}

void LiveMatch::LocalPenDown(const std::function<void()>& deliver) {
  session_->LocalPenDown(deliver);
  Changed();
}

void LiveMatch::Observe() {
  session_->Observe();
  Changed();
}

void LiveMatch::Leave() {
  session_->Closing();
  // An ending that came earlier, such as the friend leaving, keeps its words.
  if (ending_.empty() || ending_ == PlayerWords("closed")) ending_ = PlayerWords("closed");
  Changed();
}

// The order of the tests is the priority: an end hides everything else, a lost connection hides
// the seat, and an absent friend hides the state of the board.
LiveStatus LiveMatch::Status() const {
  if (session_->Ended() || !ending_.empty()) return LiveStatus::kEnded;
  if (session_->Reconnecting()) return LiveStatus::kReconnecting;
  if (session_->Seat() == 0) return LiveStatus::kConnecting;
  if (!session_->MatchStarted()) {
    // Only seat 1 waits for somebody to join; seat 2, or seat 1 with its friend present, is merely
    // waiting for the match to start.
    return session_->Seat() == 1 && !session_->FriendThere() ? LiveStatus::kWaiting
                                                             : LiveStatus::kConnecting;
  }
  if (away_) return LiveStatus::kAway;
  if (session_->MatchOver()) return LiveStatus::kMatchOver;
  const game::MatchState& m = game::matchState;
  if (m.gameState != game::kPlaying) {
    return m.gameState == game::kSelectionScreen ? LiveStatus::kMatchOver : LiveStatus::kRoundOver;
  }
  const bool markOne = session_->Seat() == 1;
  // Seat 1 plays mark one. For seat 2 with markOneToMove at 0 both sides are false, hence equal,
  // and it is this player's turn.
  return (m.markOneToMove != 0) == markOne ? LiveStatus::kYourTurn : LiveStatus::kFriendsTurn;
}

std::string LiveMatch::Words() const {
  switch (Status()) {
    case LiveStatus::kConnecting:
      return "Connecting to the relay…";
    case LiveStatus::kWaiting:
      return "Waiting for your friend, code " + GroupedCode(Code());
    case LiveStatus::kYourTurn:
      return "Your turn";
    case LiveStatus::kFriendsTurn:
      return "Your friend's turn";
    case LiveStatus::kRoundOver:
      return "Round over: a tap from either of you starts the next";
    case LiveStatus::kMatchOver:
      // This player's own request is shown ahead of the friend's when both have asked.
      if (AgainAsked()) return "Waiting for your friend to play again";
      return friendAsked_ ? "Your friend wants to play again" : "The match is over";
    case LiveStatus::kAway:
      return "Your friend lost the connection — waiting 60\u00a0s";
    case LiveStatus::kReconnecting:
      return "Reconnecting…";
    case LiveStatus::kEnded:
      // A session can end without having sent a line, and the player still needs some words.
      return ending_.empty() ? PlayerWords("closed") : ending_;
  }
  return {};
}

void LiveMatch::Changed() {
  const LiveStatus status = Status();
  std::string words = Words();
  // The words are compared as well, because they can change under one status, as when the friend
  // asks for another match.
  if (status == shown_ && words == shownWords_) return;
  // Stored before the call, so a listener that calls back into this object does not set off the
  // same report again.
  shown_ = status;
  shownWords_ = std::move(words);
  if (told_) told_(shown_, shownWords_);
}

}  // namespace app
