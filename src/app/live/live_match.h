// SPDX-License-Identifier: MIT
#pragma once
// An online match played by a person (the page, the window), on the relays given: the client
// session in the game's input path, and where the match stands in words the player reads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/online_seam.h"
#include "online/client_session.h"

namespace app {

enum class LiveStatus {
  kConnecting,   // no seat yet, or the match not yet begun on a joining game
  kWaiting,      // the room is made; the friend has not joined
  kYourTurn,
  kFriendsTurn,
  kRoundOver,    // either may tap for the next round
  kMatchOver,    // back on the selection screen; another match when both ask
  kAway,         // the friend's connection is lost; the relay waits for it
  kReconnecting, // this game's connection is lost; it is being taken back
  kEnded,        // nothing more: Ending() says why
};

class LiveMatch final : public OnlineSeam {
 public:
  // Makes a room when code is empty, else joins the room of that code (as typed: normalised
  // here). told hears every change of status, with its words.
  LiveMatch(std::vector<std::string> relays, const std::string& code,
            online::ClientSession::Connector connect,
            std::function<void(LiveStatus, const std::string&)> told);

  void BeforeFrameStep() override { session_->BeforeFrameStep(); }
  void AfterFrameStep() override;
  void LocalPenDown(const std::function<void()>& deliver) override;
  void Observe() override;
  void Closing() override { session_->Closing(); }

  // What the network brought, each frame.
  void Pump();
  void Again() { session_->Again(); }
  // Cancel, or Leave after the match: the friend is told.
  void Leave();

  LiveStatus Status() const;
  const std::string& Code() const { return session_->Code(); }
  bool AgainAsked() const { return session_->AgainAsked(); }
  // Why the match ended, in the player's words; empty while it goes on.
  const std::string& Ending() const { return ending_; }
  // The words of the status: "Your turn", "Waiting for your friend, code K7Q2 9XMD".
  std::string Words() const;

 private:
  void Tell(const std::string& line);
  void Changed();

  std::unique_ptr<online::ClientSession> session_;
  std::function<void(LiveStatus, const std::string&)> told_;
  bool away_ = false;
  bool friendAsked_ = false;  // the friend asked for another match
  std::string ending_;
  LiveStatus shown_ = LiveStatus::kConnecting;
  std::string shownWords_;
};

// A relay's address as the network takes it: the relay answers at /relay.
std::string RelayUrl(const std::string& given);
// A room's code as people read it, in two groups of four.
std::string GroupedCode(const std::string& code);
// What a line of the session (a refusal, an end) means to the player.
std::string PlayerWords(const std::string& line);

}  // namespace app
