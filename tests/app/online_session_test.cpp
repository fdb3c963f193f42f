// SPDX-License-Identifier: MIT
// The online session in the whole program: the game on the headless backend, its relay a
// stand-in at the other end of an in-process connection that the test speaks for.
#include <filesystem>
#include <optional>
#include <variant>

#include "app/back_key.h"
#include "app/online_seam.h"
#include "online/client_session.h"
#include "online/protocol.h"
#include "online/room_rules.h"
#include "platform/web_socket.h"
#include "shell_fixture.h"
#include "support/cells.h"

namespace {

using korvane_test::CellX;
using korvane_test::CellY;

// The seam around the session, as the program installs it.
class Seam final : public app::OnlineSeam {
 public:
  explicit Seam(online::ClientSession& session) : session_(session) {}
  void BeforeFrameStep() override { session_.BeforeFrameStep(); }
  void AfterFrameStep() override { session_.AfterFrameStep(); }
  void LocalPenDown(const std::function<void()>& deliver) override {
    session_.LocalPenDown(deliver);
  }
  void Observe() override { session_.Observe(); }
  void Closing() override { session_.Closing(); }

 private:
  online::ClientSession& session_;
};

// The relay's end: keeps the room's rules as the relay does and numbers its events.
class StandInRelay {
 public:
  explicit StandInRelay(platform::WebSocketPtr end) : end_(std::move(end)) {}

  // Every message the game sent since the last call.
  std::vector<online::ClientMessage> Received() {
    std::vector<online::ClientMessage> messages;
    for (const platform::SocketEvent& event : end_->TakeEvents()) {
      if (event.kind != platform::SocketEvent::Kind::kMessage) continue;
      auto parsed = online::ParseClient(event.text);
      if (auto* message = std::get_if<online::ClientMessage>(&parsed)) messages.push_back(*message);
    }
    return messages;
  }
  void Welcome(int seat) {
    online::Welcome welcome;
    welcome.code = "K7Q29XMD";
    welcome.seat = seat;
    welcome.token = std::string(32, 'a');
    welcome.graceMs = 60000;
    end_->Send(online::Encode(online::RelayMessage{welcome}));
  }
  // An event of the room; skip numbers it as though events had been lost on the way.
  void Tell(const std::string& kind, int seat, int cell = -1, uint64_t skip = 0) {
    if (kind == "move") static_cast<void>(online::ApplyMove(rules, seat, cell));
    if (kind == "next") static_cast<void>(online::ApplyNext(rules, seat));
    version += 1 + skip;
    online::Event event;
    event.version = version;
    event.hash = online::RulesHash(rules);
    event.kind = kind;
    event.seat = seat;
    event.cell = cell;
    end_->Send(online::Encode(online::RelayMessage{event}));
  }
  void SendState() {
    online::State state;
    state.version = version;
    state.hash = online::RulesHash(rules);
    for (size_t cell = 0; cell < 9; ++cell) state.board[cell] = static_cast<int>(rules.board[cell]);
    state.scoreOne = rules.scoreOne;
    state.scoreTwo = rules.scoreTwo;
    state.markOneToMove = rules.markOneToMove;
    state.markOneStarts = rules.markOneStarts;
    state.phase = static_cast<int>(rules.phase);
    state.seats = {1, 1};
    end_->Send(online::Encode(online::RelayMessage{state}));
  }

  online::Rules rules;
  uint64_t version = 0;

 private:
  platform::WebSocketPtr end_;
};

class OnlineSessionTest : public shell_test::ShellTest {
 protected:
  // The game at seat 2 of a room whose maker is there, its match open on the game screen.
  void PlayAsJoiner(const std::function<void(platform::headless::HeadlessBackend&)>& script) {
    auto [game, relayEnd] = platform::WebSocketPair();
    relay_.emplace(std::move(relayEnd));
    platform::WebSocketPtr held = std::move(game);
    online::SessionCalls calls;
    calls.startMatch = app::PressStartKey;
    session_.emplace(
        std::vector<std::string>{"ws://relay.test:1/relay"}, "K7Q29XMD",
        [&held](const std::string&) { return std::move(held); }, calls);
    Seam seam(*session_);
    app::onlineSeam = &seam;
    const int code = Run([&](platform::headless::HeadlessBackend& backend) {
      ASSERT_EQ(relay_->Received().front().type, online::Request::kJoin);
      relay_->Welcome(2);
      relay_->Tell("join", 2);
      Pump(backend, 0);
      shell_test::WaitForSelectionScreen(backend);
      ASSERT_EQ(game::matchState.gameState, game::kPlaying);
      script(backend);
    });
    app::onlineSeam = nullptr;
    EXPECT_EQ(code, 0);
  }
  // As the headless runner does: the network between the game's turns.
  void Pump(platform::headless::HeadlessBackend& backend, uint32_t ms) {
    session_->WaitForNetwork(50);
    session_->Pump();
    if (ms > 0) backend.Wait(ms);
    session_->Pump();
  }
  void TapCell(platform::headless::HeadlessBackend& backend, int cell) {
    shell_test::Tap(backend, CellX(cell), CellY(cell));
    session_->Pump();
  }

  std::optional<StandInRelay> relay_;
  std::optional<online::ClientSession> session_;
};

TEST_F(OnlineSessionTest, FriendsMovesComeThroughTheTapPathAndTapsOnTheirTurnDoNothing) {
  PlayAsJoiner([&](platform::headless::HeadlessBackend& backend) {
    const game::MatchState& m = game::matchState;
    relay_->Tell("move", 1, 4);
    Pump(backend, 100);
    EXPECT_EQ(m.board[4], 1u);
    // This game's own move goes to the relay with the version it has applied.
    TapCell(backend, 0);
    Pump(backend, 100);
    EXPECT_EQ(m.board[0], 2u);
    const std::vector<online::ClientMessage> sent = relay_->Received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, online::Request::kMove);
    EXPECT_EQ(sent[0].cell, 0);
    EXPECT_EQ(sent[0].version, 2u);
    relay_->Tell("move", 2, 0);
    Pump(backend, 100);
    // The friend's turn: a local tap is consumed, and nothing is sent.
    TapCell(backend, 8);
    Pump(backend, 200);
    EXPECT_EQ(m.board[8], 0u);
    EXPECT_EQ(m.markOneToMove, 1);
    EXPECT_TRUE(relay_->Received().empty());
  });
}

TEST_F(OnlineSessionTest, FriendsNextWaitsForTheWinRamp) {
  PlayAsJoiner([&](platform::headless::HeadlessBackend& backend) {
    const game::MatchState& m = game::matchState;
    Pump(backend, 600);
    for (const auto& [mark, cell] :
         std::vector<std::pair<int, int>>{{1, 0}, {2, 3}, {1, 1}, {2, 4}}) {
      if (mark == 1) {
        relay_->Tell("move", 1, cell);
        Pump(backend, 150);
      } else {
        TapCell(backend, cell);
        Pump(backend, 100);
        relay_->Received();
        relay_->Tell("move", 2, cell);
      }
    }
    relay_->Tell("move", 1, 2);
    relay_->Tell("next", 1);
    Pump(backend, 200);
    EXPECT_EQ(m.gameState, game::kMarkOneWon);  // the ramp has a second to go
    Pump(backend, 1200);
    EXPECT_EQ(m.gameState, game::kPlaying);
    EXPECT_EQ(m.scoreOne, 1);
    EXPECT_EQ(m.markOneToMove, 0);  // mark 2 begins the second round
  });
}

TEST_F(OnlineSessionTest, AGapOrAnotherHashAsksForTheStateAndTheGameContinuesFromIt) {
  PlayAsJoiner([&](platform::headless::HeadlessBackend& backend) {
    Pump(backend, 600);
    // An event lost on the way: the next one's version skips.
    relay_->rules.board[6] = 1;
    relay_->rules.markOneToMove = 0;
    relay_->Tell("move", 1, 7, 1);
    Pump(backend, 100);
    const std::vector<online::ClientMessage> sent = relay_->Received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, online::Request::kSync);
    relay_->SendState();
    Pump(backend, 100);
    EXPECT_EQ(game::matchState.board[6], 1u);
    EXPECT_EQ(game::matchState.board[7], 0u);
    EXPECT_EQ(game::matchState.markOneToMove, 0);
    // The game's own move now carries the state's version.
    TapCell(backend, 8);
    Pump(backend, 100);
    const std::vector<online::ClientMessage> moved = relay_->Received();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].version, relay_->version);
  });
}

TEST_F(OnlineSessionTest, TheBackButtonLeavesTheRoomAndTheStoredLevelIsNeverTouched) {
  PlayAsJoiner([&](platform::headless::HeadlessBackend& backend) {
    Pump(backend, 600);
    app::PressBackKey();
    Pump(backend, 100);  // the key's press shows for a frame step, then the button clicks
    session_->Observe();
    EXPECT_EQ(game::matchState.gameState, game::kSelectionScreen);
    const std::vector<online::ClientMessage> sent = relay_->Received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, online::Request::kLeave);
    EXPECT_TRUE(session_->Ended());
  });
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/settings/SOFTWARE/Orrinworks/Korvane"))
      << "an online match touched the stored level";
}

}  // namespace
