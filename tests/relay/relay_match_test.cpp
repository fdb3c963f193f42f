// SPDX-License-Identifier: MIT
// A relay with its embedded store: a match played through it, and everything it must refuse.
#include <signal.h>

#include <fstream>
#include <thread>

#include "relay_fixture.h"
#include "support/temp_folder.h"

namespace relay_test {
namespace {

using online::ClientMessage;
using online::Request;

// Plays matches against a running relay process and checks the events each seat gets, the refusals
// that leave a room as it was, and the errors that close a connection. Tests with two players seat
// them with StartMatch and step through Match, whose version and rules must be brought level by
// hand when a test sends or reads something itself. Messages wait at each client in the order they
// came, so one has to be read before a later one can be expected. Plain builds the requests that
// need just a type and a version.
ClientMessage Plain(Request type, uint64_t version = 0) {
  ClientMessage m;
  m.type = type;
  m.version = version;
  return m;
}

TEST(RelayMatch, AWholeMatchReachesBothSeatsWithTheRulesHash) {
  Relay relay;
  Match match = StartMatch(relay.Port());
  // Mark 1 wins three rounds, 3-0, on the top row; the rounds alternate their starting mark.
  for (int round = 0; round < 3; ++round) {
    // Cells 3, 4 and 8 form no line, so mark 2 can start a round and place all three without
    // winning: 3, 0, 4, 1, 8 and then 2, which completes the row.
    const int markOne[] = {0, 1, 2};
    const int markTwo[] = {3, 4, 8};
    size_t one = 0;
    size_t two = 0;
    while (match.rules.phase == online::Phase::kPlaying) {
      if (match.rules.markOneToMove) {
        match.Move(1, markOne[one++]);
      } else {
        match.Move(2, markTwo[two++]);
      }
    }
    EXPECT_EQ(match.rules.scoreOne, round + 1);
    // Seat 2 asks after the first and third rounds and seat 1 after the second, so a next is
    // accepted from either seat, whoever won.
    match.Next(round % 2 == 0 ? 2 : 1);
  }
  EXPECT_EQ(match.rules.phase, online::Phase::kMatchEnded);
  // Another match once both ask for it.
  match.one->Send(Plain(Request::kAgain, match.version));
  // The first request already makes an event for both seats, naming the seat that asked, and it
  // takes a version of its own. That is why seat 2 sends version + 1 below.
  for (int seat = 1; seat <= 2; ++seat) {
    EXPECT_EQ(Expect<online::Event>(match.Of(seat)).seat, 1);
  }
  match.two->Send(Plain(Request::kAgain, match.version + 1));
  for (int seat = 1; seat <= 2; ++seat) {
    const online::Event again = Expect<online::Event>(match.Of(seat));
    EXPECT_EQ(again.kind, "again");
    // Seat 0 tells the second request's event, when both have asked, from the first one, which
    // named seat 1. The hash is then that of fresh rules.
    EXPECT_EQ(again.seat, 0);
    EXPECT_EQ(again.hash, online::RulesHash(online::Rules{}));
  }
  // The two events were read here and not through Match, so version and rules are set by hand.
  // Otherwise the Move below would send a stale version and compare the wrong hash.
  match.version += 2;
  match.rules = online::Rules{};
  match.Move(1, 4);
  // Leaving ends the room for both.
  match.two->Send(Plain(Request::kLeave));
  const online::Event end = Expect<online::Event>(*match.one);
  EXPECT_EQ(end.kind, "end");
  EXPECT_EQ(end.reason, "left");
  EXPECT_TRUE(match.one->Closed());
}

// versionBehind is taken off the match's version before sending: 0 sends the current one, 1 the
// one before it. The label in what goes into the failure output.
struct RefusalCase {
  const char* what;
  int seat;
  int cell;
  int versionBehind;
  const char* reason;
};

TEST(RelayMatch, MovesTheRulesRefuseAreRefusedAndTheRoomIsUnharmed) {
  Relay relay;
  Match match = StartMatch(relay.Port());
  match.Move(1, 4);
  // Seat 1 has just taken cell 4, so it is seat 2's turn. Each case breaks one rule: cell 9 is one
  // past the last cell, 8, and the stale case would be a legal move to cell 0 if its version were
  // current.
  const RefusalCase cases[] = {
      {"out of turn", 1, 0, 0, "not your turn"},
      {"on a taken cell", 2, 4, 0, "taken"},
      {"off the board", 2, 9, 0, "bad cell"},
      {"with a stale version", 2, 0, 1, "stale"},
  };
  for (const RefusalCase& c : cases) {
    match.Of(c.seat).Send(MoveMessage(c.cell, match.version - c.versionBehind));
    const online::Refused refused = Expect<online::Refused>(match.Of(c.seat));
    EXPECT_EQ(refused.reason, c.reason) << c.what;
    EXPECT_EQ(refused.version, match.version) << c.what;
    // A refusal is followed by a State to the same seat, and both carry the unchanged version. The
    // State must be read here, or the next case would meet it when it expects its Refused.
    const online::State state = Expect<online::State>(match.Of(c.seat));
    EXPECT_EQ(state.version, match.version) << c.what;
    EXPECT_EQ(state.hash, online::RulesHash(match.rules)) << c.what;
    EXPECT_EQ(state.board[4], 1) << c.what;
    EXPECT_EQ(state.seats, (std::array<int, 2>{1, 1})) << c.what;
  }
  // The next before the round is over, and a move after it.
  match.one->Send(Plain(Request::kNext, match.version));
  EXPECT_EQ(Expect<online::Refused>(*match.one).reason, "not now");
  Expect<online::State>(*match.one);
  match.Move(2, 0);
  match.Move(1, 3);
  match.Move(2, 1);
  match.Move(1, 5);  // mark 1's middle row
  // Mark 2 holds 0 and 1, cell 2 is free and the version is current, so the finished round is what
  // refuses this move.
  match.two->Send(MoveMessage(2, match.version));
  EXPECT_EQ(Expect<online::Refused>(*match.two).reason, "round over");
  const online::State state = Expect<online::State>(*match.two);
  EXPECT_EQ(state.scoreOne, 1);
  EXPECT_EQ(state.phase, 1);
  // Nobody saw anything of the refused moves: the next event is the next.
  match.Next(2);
}

TEST(RelayMatch, AMoveBeforeTheFriendJoinedIsNotNow) {
  Relay relay;
  WsClient one(relay.Port());
  ClientMessage create = Plain(Request::kCreate);
  create.protocol = 1;
  one.Send(create);
  Expect<online::Welcome>(one);
  // No join has raised the version to 1 yet, so the move goes out with 0. The answer has to be
  // about the missing friend, not about a stale version.
  one.Send(MoveMessage(4, 0));
  EXPECT_EQ(Expect<online::Refused>(one).reason, "not now");
}

struct ErrorCase {
  const char* what;
  std::string sent;
  bool binary;
  const char* code;
};

TEST(RelayMatch, WhatIsNotAMessageIsAnErrorAndClosesOnlyThatConnection) {
  Relay relay;
  Match match = StartMatch(relay.Port());
  // The oversized text is well-formed JSON with 600 characters of padding, and the binary frame
  // holds well-formed JSON too, so length and frame type are what these two cases test.
  const ErrorCase cases[] = {
      {"not JSON", "move 4", false, "malformed"},
      {"an unknown type", R"({"t":"teleport"})", false, "malformed"},
      {"a binary frame", R"({"t":"sync"})", true, "malformed"},
      {"oversized", R"({"t":"sync","pad":")" + std::string(600, 'x') + "\"}", false, "too large"},
      {"another protocol", R"({"t":"create","v":2})", false, "version"},
      {"a move outside a room", R"({"t":"move","cell":1,"version":1})", false, "no room"},
      {"a second seat", R"({"t":"create","v":1})", false, "malformed"},
  };
  for (const ErrorCase& c : cases) {
    WsClient client(relay.Port());
    // This case needs a client that already has a seat. Its first create is answered here, and the
    // one from the table is then the second on the same connection.
    if (std::string(c.what) == "a second seat") {
      client.SendText(R"({"t":"create","v":1})");
      Expect<online::Welcome>(client);
    }
    if (c.binary) {
      client.SendBinary(c.sent);
    } else {
      client.SendText(c.sent);
    }
    // The error comes before the close and has to be read first, because Closed drops the messages
    // it reads on its way to the end.
    const online::Error error = Expect<online::Error>(client);
    EXPECT_EQ(error.code, c.code) << c.what;
    if (error.code == "version") {
      EXPECT_EQ(error.protocol, 1);
    }
    EXPECT_TRUE(client.Closed()) << c.what;
  }
  // A room's own seat that sends rubbish loses its connection, and the match goes on.
  match.one->SendText("{");
  EXPECT_EQ(Expect<online::Error>(*match.one).code, "malformed");
  EXPECT_EQ(Expect<online::Event>(*match.two).kind, "away");
  match.one = std::make_unique<WsClient>(relay.Port());
  match.one->Send(Resume(match.welcomeOne.code, match.welcomeOne.token, match.version));
  Expect<online::Welcome>(*match.one);
  // Away and back each take a version, so the match goes from 1 to 3. Without this the Move below
  // would be refused as stale.
  match.version += 2;  // away, back
  // The resumed seat gets what it missed, its own away, then the back that both see.
  EXPECT_EQ(Expect<online::Event>(*match.one).kind, "away");
  EXPECT_EQ(Expect<online::Event>(*match.one).kind, "back");
  EXPECT_EQ(Expect<online::Event>(*match.two).kind, "back");
  match.Move(1, 8);
}

TEST(RelayMatch, AFloodIsCutAndTheFriendPlaysOn) {
  Relay relay({"--messages-per-second", "5"});
  Match match = StartMatch(relay.Port());
  for (int i = 0; i < 200; ++i) match.two->SendText(R"({"t":"sync"})");
  bool cut = false;
  // Some syncs may be answered before the limit is reached, so these replies are read past until
  // the rate error shows. The bound of 210 is a little above the 200 messages sent.
  for (int i = 0; i < 210 && !cut; ++i) {
    const std::optional<online::RelayMessage> got = match.two->Next();
    if (!got) break;
    if (const auto* error = std::get_if<online::Error>(&*got)) cut = error->code == "rate";
  }
  EXPECT_TRUE(cut);
  EXPECT_TRUE(match.two->Closed());
  EXPECT_EQ(Expect<online::Event>(*match.one).kind, "away");
  // The away took version 2, which seat 1's move has to carry. Match::Move can't be used here, as
  // it also waits for the event at seat 2, whose connection is closed.
  match.version += 1;
  match.one->Send(MoveMessage(0, match.version));
  EXPECT_EQ(Expect<online::Event>(*match.one).cell, 0);
}

TEST(RelayMatch, CodesGuessedInALoopAreRateLimited) {
  Relay relay({"--codes-per-minute", "5"});
  int noRoom = 0;
  std::string last;
  // With a limit of 5, guesses 0 to 4 are answered with no room and guess 5 with rate, which ends
  // the loop before its bound of 8. Each guess opens a connection of its own because the error
  // closes the one it came on.
  for (int guess = 0; guess < 8 && last != "rate"; ++guess) {
    WsClient client(relay.Port());
    client.Send(Join("0000000" + std::to_string(guess)));
    last = Expect<online::Error>(client).code;
    if (last == "no room") noRoom += 1;
  }
  EXPECT_EQ(noRoom, 5);
  EXPECT_EQ(last, "rate");
  // A right code is refused as well until the minute is over.
  Match match = StartMatch(Relay().Port());
  WsClient late(relay.Port());
  late.Send(Resume(match.welcomeOne.code, match.welcomeOne.token, 0));
  EXPECT_EQ(Expect<online::Error>(late).code, "rate");
}

TEST(RelayMatch, RoomsMadeFromOneAddressAreRateLimited) {
  Relay relay({"--rooms-per-minute", "3"});
  std::vector<std::string> codes;
  for (int i = 0; i < 4; ++i) {
    WsClient client(relay.Port());
    client.SendText(R"({"t":"create","v":1})");
    // If nothing came, a Drain stands in. It is neither an Error nor a Welcome, so silence fails
    // the ASSERT below without a branch of its own.
    const online::RelayMessage got = client.Next().value_or(online::Drain{});
    if (const auto* error = std::get_if<online::Error>(&got)) {
      // Rooms 0 to 2 are within the limit of 3, so an error at a smaller i would mean that the
      // relay refused too early.
      EXPECT_EQ(i, 3);
      EXPECT_EQ(error->code, "rate");
    } else {
      ASSERT_TRUE(std::holds_alternative<online::Welcome>(got));
      const std::string& code = std::get<online::Welcome>(got).code;
      EXPECT_TRUE(online::IsCode(code)) << code;
      codes.push_back(code);
    }
  }
  // This guards the indexes below and also catches a missing refusal, since a fourth Welcome would
  // make the size 4.
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_NE(codes[0], codes[1]);
  EXPECT_NE(codes[1], codes[2]);
}

TEST(RelayMatch, ATakenRoomIsFullAndAnEndedOneExpired) {
  Relay relay;
  Match match = StartMatch(relay.Port());
  WsClient third(relay.Port());
  third.Send(Join(match.welcomeOne.code));
  EXPECT_EQ(Expect<online::Error>(third).code, "full");
  WsClient thief(relay.Port());
  // The code is right and the room is full, yet a resume isn't answered with full as the join
  // above was: it claims a seat by its token, and this token belongs to neither.
  thief.Send(Resume(match.welcomeOne.code, std::string(32, 'a'), 0));
  EXPECT_EQ(Expect<online::Error>(thief).code, "bad token");
  match.one->SendText(R"({"t":"leave"})");
  // Reading the friend's event first makes sure that the relay has handled the leave before the
  // code is tried again.
  Expect<online::Event>(*match.two);
  WsClient after(relay.Port());
  after.Send(Join(match.welcomeOne.code));
  EXPECT_EQ(Expect<online::Error>(after).code, "expired");
}

TEST(RelayMatch, ASeatAwayComesBackWithWhatItMissedOrEndsTheMatchAfterTheGrace) {
  Relay relay({"--grace-ms", "1500"});
  Match match = StartMatch(relay.Port());
  match.Move(1, 4);
  // Destroying the client closes its socket without a leave or a WebSocket close frame, which to
  // the relay is a lost connection.
  match.two.reset();  // the connection drops
  EXPECT_EQ(Expect<online::Event>(*match.one).kind, "away");
  // Back within the grace time, from the version it had: the away, then the back.
  match.two = std::make_unique<WsClient>(relay.Port());
  match.two->Send(Resume(match.welcomeTwo.code, match.welcomeTwo.token, match.version));
  const online::Welcome welcome = Expect<online::Welcome>(*match.two);
  EXPECT_EQ(welcome.seat, 2);
  EXPECT_EQ(welcome.token, match.welcomeTwo.token);
  EXPECT_EQ(Expect<online::Event>(*match.two).kind, "away");
  EXPECT_EQ(Expect<online::Event>(*match.two).kind, "back");
  EXPECT_EQ(Expect<online::Event>(*match.one).kind, "back");
  // The join and one move made version 2; the away and the back, read by hand above, make it 4.
  match.version += 2;
  match.Move(2, 0);
  // Away past the grace time: the match ends for the other.
  match.one.reset();
  EXPECT_EQ(Expect<online::Event>(*match.two).kind, "away");
  // The grace time is 1500 ms, so the end should come well within the 4000 ms allowed here.
  const online::Event end = Expect<online::Event>(*match.two, std::chrono::milliseconds(4000));
  EXPECT_EQ(end.kind, "end");
  EXPECT_EQ(end.reason, "gone");
  // Coming back too late, it learns the end.
  WsClient late(relay.Port());
  // The version is still the one from before seat 1 dropped, so the away and the end are what it
  // missed, and they are replayed in that order after the Welcome.
  late.Send(Resume(match.welcomeOne.code, match.welcomeOne.token, match.version));
  Expect<online::Welcome>(late);
  EXPECT_EQ(Expect<online::Event>(late).kind, "away");
  EXPECT_EQ(Expect<online::Event>(late).reason, "gone");
}

TEST(RelayMatch, ResumingFromTooFarBackGetsTheState) {
  Relay relay;
  Match match = StartMatch(relay.Port());
  match.Move(1, 4);
  WsClient again(relay.Port());
  // Version 99 lies ahead of the room's, which is 2 after the join and one move. No events lead on
  // from there, so a whole State comes in place of a replay.
  again.Send(Resume(match.welcomeTwo.code, match.welcomeTwo.token, 99));
  Expect<online::Welcome>(again);
  const online::State state = Expect<online::State>(again);
  EXPECT_EQ(state.version, match.version);
  EXPECT_EQ(state.board[4], 1);
  // The old connection of that seat is let go.
  EXPECT_TRUE(match.two->Closed());
}

TEST(RelayMatch, RoomsExpireUnjoinedAndIdle) {
  Relay relay({"--unjoined-ms", "400", "--idle-ms", "900"});
  WsClient lonely(relay.Port());
  lonely.SendText(R"({"t":"create","v":1})");
  Expect<online::Welcome>(lonely);
  const online::Event unjoined = Expect<online::Event>(lonely, std::chrono::milliseconds(3000));
  EXPECT_EQ(unjoined.kind, "end");
  EXPECT_EQ(unjoined.reason, "expired");
  Match match = StartMatch(relay.Port());
  match.Move(1, 4);
  // Nothing is sent after the move, so the idle limit of 900 ms ends this room although both its
  // seats are taken.
  const online::Event idle = Expect<online::Event>(*match.two, std::chrono::milliseconds(3000));
  EXPECT_EQ(idle.reason, "expired");
  // Seat 1 has not read its messages since the move. Closed reads past what is waiting until the
  // connection ends.
  EXPECT_TRUE(match.one->Closed());
}

TEST(RelayMatch, AFullRelayAndAStrangeOriginAreTurnedAway) {
  Relay relay({"--max-connections", "1", "--allow-origin", "https://play.example"});
  WsClient page(relay.Port(), "https://play.example");
  page.SendText(R"({"t":"create","v":1})");
  Expect<online::Welcome>(page);
  WsClient more(relay.Port());
  // The client has sent nothing: the WebSocket handshake succeeds, or the constructor would have
  // added a failure, and the refusal then comes unasked as an Error. The stranger below is turned
  // away in the same way.
  EXPECT_EQ(Expect<online::Error>(more).code, "busy");
  page.SendText(R"({"t":"leave"})");
  EXPECT_TRUE(page.Closed());
  // The pause gives the relay time to free its single connection slot after the page has left.
  // While the slot is taken, the stranger could be told busy instead of origin.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  WsClient stranger(relay.Port(), "https://elsewhere.example");
  EXPECT_EQ(Expect<online::Error>(stranger).code, "origin");
}

TEST(RelayMatch, ByDefaultOnlyThePageOfTheRelaysOwnOriginMayPlay) {
  Relay relay;
  WsClient own(relay.Port(), "http://127.0.0.1:" + std::to_string(relay.Port()));
  own.SendText(R"({"t":"create","v":1})");
  Expect<online::Welcome>(own);
  // Scheme and host are the relay's own and the port alone differs, which is enough to make it
  // another origin.
  WsClient other(relay.Port(), "http://127.0.0.1:1");
  EXPECT_EQ(Expect<online::Error>(other).code, "origin");
}

TEST(RelayServer, HealthMetricsAndTheDrainOnStop) {
  Relay relay;
  EXPECT_EQ(HttpGet(relay.Port(), "/healthz").status, 200);
  Match match = StartMatch(relay.Port());
  match.Move(1, 4);
  // Cell 4 is taken and it is seat 2's turn, so this adds exactly one refusal to the metrics read
  // below.
  match.one->SendText(R"({"t":"move","cell":4,"version":2})");
  Expect<online::Refused>(*match.one);
  Expect<online::State>(*match.one);
  const HttpAnswer metrics = HttpGet(relay.Port(), "/metrics");
  EXPECT_EQ(metrics.status, 200);
  // The counts follow from the steps above: one room, two seated clients, one accepted move and
  // one refusal. The newline at the end of each line keeps a value such as 10 from passing as 1.
  for (const char* line : {"korvane_relay_rooms 1\n", "korvane_relay_connections 2\n",
                           "korvane_relay_moves_total 1\n", "korvane_relay_refusals_total 1\n"}) {
    EXPECT_NE(metrics.body.find(line), std::string::npos) << line << metrics.body;
  }
  EXPECT_EQ(HttpGet(relay.Port(), "/nothing").status, 404);
  // On SIGTERM each seat gets a Drain as its next message and then the close, and the process ends
  // by itself with status 0.
  relay.Process().Signal(SIGTERM);
  for (int seat = 1; seat <= 2; ++seat) {
    const std::optional<online::RelayMessage> got = match.Of(seat).Next();
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(std::holds_alternative<online::Drain>(*got)) << online::Encode(*got);
    EXPECT_TRUE(match.Of(seat).Closed());
  }
  EXPECT_EQ(relay.Process().Wait(), 0) << relay.Process().Log();
  EXPECT_NE(relay.Process().Log().find("draining"), std::string::npos);
}

TEST(RelayServer, ThePageIsServedOnTheRelaysOwnPort) {
  korvane_test::TempFolder site;
  // The temporary stream is closed at the end of this statement, so the page is completely written
  // before the relay starts.
  std::ofstream(site.Path("index.html")) << "<title>Korvane</title>";
  Relay relay({"--web", site.Path()});
  const HttpAnswer page = HttpGet(relay.Port(), "/");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, "<title>Korvane</title>");
  // A server that stopped .. at the root would find index.html and answer 200, so the 404 shows
  // that such a path is refused and not tidied up.
  EXPECT_EQ(HttpGet(relay.Port(), "/../index.html").status, 404);
  // The page's own origin may play.
  WsClient game(relay.Port(), "http://127.0.0.1:" + std::to_string(relay.Port()));
  game.SendText(R"({"t":"create","v":1})");
  Expect<online::Welcome>(game);
}

}  // namespace
}  // namespace relay_test
