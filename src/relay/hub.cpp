// SPDX-License-Identifier: MIT
#include "relay/hub.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace relay {

using online::ClientMessage;
using online::Request;

namespace {

// Seats connections in two-player rooms and carries their play through a shared store. A message
// passes from Received through Handle to a request method, which loads a copy of the room, changes
// it and gives it to Commit with the version it was loaded at. Events come back through the
// store's deliver callback to Deliver, which sends them to the peers seated here. Opened must come
// before Received, and Sweep must be called regularly, since it ends the rooms whose deadline has
// passed.
void Log(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "korvane-relay: %s%s%s\n", what, detail.empty() ? "" : ": ",
               detail.c_str());
}

}  // namespace

Hub::Hub(Store& store, const Limits& limits, const Expiry& expiry)
    : store_(store), limits_(limits), expiry_(expiry) {
  // The embedded store calls this from inside Save, so Deliver can send to peers, and even unseat
  // them, before Commit returns. Both callbacks hold this hub, so the store must not call them
  // once the hub is gone.
  store_.deliver = [this](const std::string& code, const online::Event& event) {
    Deliver(code, event);
  };
  store_.availability = [this](bool up) { StoreAvailability(up); };
}

bool Hub::Opened(Peer& peer) {
  // A peer refused here was never put in peers_, so the Closed that Fail calls returns at once.
  if (draining_ || peers_.size() >= limits_.maxConnections) {
    Fail(peer, "busy", draining_ ? "this relay is stopping" : "this relay serves all it can");
    return false;
  }
  peer.id = NewToken();
  peer.tokens = limits_.messageBurst;
  peer.tokensAtMs = NowMs();
  peers_.insert(&peer);
  return true;
}

void Hub::Closed(Peer& peer) {
  // The erase also makes this run once per connection: Fail calls Closed itself, and a later call
  // for the same peer finds nothing to remove.
  if (peers_.erase(&peer) == 0) return;
  // Copied first, because Unseat clears both.
  const std::string code = peer.code;
  const int seat = peer.seat;
  Unseat(peer);
  if (code.empty()) return;
  // The seat is away unless another connection holds it now or the room is over.
  try {
    std::optional<Room> room = Load(code);
    if (!room || !room->endReason.empty()) return;
    const size_t index = static_cast<size_t>(seat - 1);
    if (room->holders[index] != peer.id || room->seats[index] != kHere) return;
    const uint64_t expected = room->version;
    room->seats[index] = kAway;
    room->awaySinceMs[index] = NowMs();
    std::vector<online::Event> events{AddEvent(*room, "away", seat)};
    Commit(*room, expected, std::move(events));
  } catch (const StoreError& error) {
    Log("store", error.what());
  }
}

void Hub::Received(Peer& peer, std::string_view text) {
  // Text that still arrives after the close has begun is dropped.
  if (peer.closing) return;
  if (!WithinRate(peer)) {
    Fail(peer, "rate", "too many messages");
    return;
  }
  const auto parsed = online::ParseClient(text);
  if (const auto* error = std::get_if<online::ParseError>(&parsed)) {
    Fail(peer, error->code, error->reason);
    return;
  }
  try {
    Handle(peer, std::get<ClientMessage>(parsed));
  } catch (const StoreError& error) {
    Log("store", error.what());
    // Fail runs Closed, which catches store errors itself, so a store that is still down does not
    // throw out of here.
    Fail(peer, "busy", "the relay cannot reach its store");
  }
}

// Lets create, join and resume through only on a connection without a seat, and the other requests
// only on one with a seat, so the request methods can rely on peer.code and peer.seat.
void Hub::Handle(Peer& peer, const ClientMessage& message) {
  const bool opening = message.type == Request::kCreate || message.type == Request::kJoin ||
                       message.type == Request::kResume;
  if (opening) {
    if (message.protocol != online::kProtocolVersion) {
      Fail(peer, "version", "this relay speaks another version of the protocol");
      return;
    }
    if (!peer.code.empty()) {
      Fail(peer, "malformed", "this connection already holds a seat");
      return;
    }
  } else if (peer.code.empty()) {
    Fail(peer, "no room", "create, join or resume first");
    return;
  }
  switch (message.type) {
    case Request::kCreate: return Create(peer);
    case Request::kJoin: return Join(peer, message.code);
    case Request::kResume: return Resume(peer, message);
    case Request::kLeave: return Leave(peer);
    case Request::kSync: return Sync(peer);
    case Request::kMove:
    case Request::kNext:
    case Request::kAgain: return Play(peer, message);
  }
}

// The attempt is counted first, so a create refused because the relay is full still uses up one of
// the address's rooms for the minute.
void Hub::Create(Peer& peer) {
  if (!CountAddress(roomsMade_, peer, limits_.roomsPerMinute)) {
    Fail(peer, "rate", "too many rooms made from this address");
    return;
  }
  if (store_.RoomCount() >= limits_.maxRooms) {
    Fail(peer, "busy", "this relay holds all the rooms it can");
    return;
  }
  Room room;
  room.tokens[0] = NewToken();
  room.seats[0] = kHere;
  room.holders[0] = peer.id;
  room.createdMs = room.activeMs = NowMs();
  // 40 bits of code: a clash is all but impossible, and a second draw settles it.
  bool made = false;
  // Only the code changes between draws; after four codes already taken the create is refused.
  for (int attempt = 0; attempt < 4 && !made; ++attempt) {
    room.code = NewCode();
    made = store_.Create(room);
  }
  if (!made) {
    Fail(peer, "busy", "no free room code");
    return;
  }
  counters_.roomsMade += 1;
  // No Commit is needed: the store already holds the room, with this peer as the holder of seat 1.
  Seat(peer, room, 1);
}

// Every code tried counts, whether or not a room has it, and Resume draws on the same counter.
void Hub::Join(Peer& peer, const std::string& code) {
  if (!CountAddress(codesTried_, peer, limits_.codesPerMinute)) {
    Fail(peer, "rate", "too many room codes tried from this address");
    return;
  }
  std::optional<Room> room = Load(code);
  if (!room) return Fail(peer, "no room", "no room has that code");
  if (!room->endReason.empty()) return Fail(peer, "expired", "that room has ended");
  // An away seat is not empty either, so a join cannot take it; its player comes back through
  // Resume with the token.
  if (room->seats[1] != kEmpty) return Fail(peer, "full", "both seats of that room are taken");
  const uint64_t expected = room->version;
  room->tokens[1] = NewToken();
  room->seats[1] = kHere;
  room->holders[1] = peer.id;
  // Seated first, so that the join reaches this game too.
  Seat(peer, *room, 2);
  std::vector<online::Event> events{AddEvent(*room, "join", 2)};
  if (!Commit(*room, expected, std::move(events))) {
    // Unseated before Fail, so that Closed finds no code and leaves the stored room alone, which
    // never recorded this peer.
    Unseat(peer);
    Fail(peer, "busy", "the room changed while joining: try again");
  }
}

// Gives a returning player the seat its token belongs to, in place of any connection still holding
// it here, and then sends what happened after the version the game names.
void Hub::Resume(Peer& peer, const ClientMessage& message) {
  if (!CountAddress(codesTried_, peer, limits_.codesPerMinute)) {
    Fail(peer, "rate", "too many room codes tried from this address");
    return;
  }
  std::optional<Room> room = Load(message.code);
  if (!room) return Fail(peer, "no room", "no room has that code");
  int seat = 0;
  for (int s = 1; s <= 2; ++s) {
    if (SameToken(room->tokens[static_cast<size_t>(s - 1)], message.token)) seat = s;
  }
  if (seat == 0) return Fail(peer, "bad token", "that token holds no seat of the room");
  if (!room->endReason.empty()) {
    // What it missed ends with the room's end.
    Seat(peer, *room, seat);
    SendMissed(peer, *room, message.version);
    // An ended room is not written again. Closed later takes the peer off the list and stops
    // there, marking no seat away.
    peer.closing = true;
    peer.Close();
    return;
  }
  const size_t index = static_cast<size_t>(seat - 1);
  // A connection of this relay still holding the seat is an old one: it goes.
  for (Peer* other : seated_[room->code]) {
    if (other != &peer && other->seat == seat) {
      // With the code cleared, Unseat does nothing for the old connection, so the list being
      // walked stays unchanged even if Close leads straight to Closed. The erase after the loop
      // removes it instead.
      other->code.clear();
      other->closing = true;
      other->Close();
    }
  }
  std::erase_if(seated_[room->code], [&](Peer* p) { return p != &peer && p->seat == seat; });
  const uint64_t expected = room->version;
  // Read before the seat is overwritten, because it decides whether a back event is due.
  const bool wasAway = room->seats[index] == kAway;
  room->seats[index] = kHere;
  room->holders[index] = peer.id;
  room->awaySinceMs[index] = 0;
  // What it missed goes first, then the back that both seats see.
  Seat(peer, *room, seat);
  SendMissed(peer, *room, message.version);
  // The seat's old connection may never have been found dead (its relay was killed): the room
  // records this one as its holder all the same.
  std::vector<online::Event> events;
  if (wasAway) events.push_back(AddEvent(*room, "back", seat));
  if (!Commit(*room, expected, std::move(events))) {
    if (std::optional<Room> now = Load(room->code)) SendState(peer, *now);
  }
}

// Applies the request to a loaded copy, so a refusal needs no undoing: the stored room changes
// only through Commit.
void Hub::Play(Peer& peer, const ClientMessage& message) {
  std::optional<Room> room = Load(peer.code);
  if (!room || !room->endReason.empty()) return Fail(peer, "expired", "the room has ended");
  const uint64_t expected = room->version;
  // Holds room by reference, so the call after the reload at the end reports the newer version and
  // state.
  const auto refuse = [&](std::string_view reason) {
    counters_.refusals += 1;
    peer.Send(online::Encode(online::Refused{std::string(reason), room->version}));
    SendState(peer, *room);
  };
  // The game must name the version it acted on: a move made at version 7 is refused once the room
  // stands at 8.
  if (message.version != room->version) return refuse("stale");
  if (room->seats[1] == kEmpty) return refuse(online::kNotNow);
  online::Refusal refusal;
  std::vector<online::Event> events;
  if (message.type == Request::kMove) {
    refusal = online::ApplyMove(room->rules, peer.seat, message.cell);
    if (!refusal) events.push_back(AddEvent(*room, "move", peer.seat, message.cell));
  } else if (message.type == Request::kNext) {
    refusal = online::ApplyNext(room->rules, peer.seat);
    if (!refusal) events.push_back(AddEvent(*room, "next", peer.seat));
  } else {
    bool started = false;
    refusal = online::ApplyAgain(room->rules, peer.seat, &started);
    // Cleared before the again event is added, so that event stays in the list.
    if (started) room->events.clear();
    // Seat 0 marks the request that started the game; until then the event carries the seat that
    // asked.
    if (!refusal) events.push_back(AddEvent(*room, "again", started ? 0 : peer.seat));
  }
  if (refusal) return refuse(*refusal);
  if (message.type == Request::kMove) counters_.moves += 1;
  // Another change was saved between the load and this save. The request is not tried again on the
  // new room, since the player chose it looking at the old one.
  if (!Commit(*room, expected, std::move(events))) {
    room = Load(peer.code);
    if (room) refuse("stale");
  }
}

void Hub::Leave(Peer& peer) {
  std::optional<Room> room = Load(peer.code);
  if (room && room->endReason.empty()) {
    const uint64_t expected = room->version;
    room->endReason = "left";
    std::vector<online::Event> events{AddEvent(*room, "end", peer.seat, -1, "left")};
    Commit(*room, expected, std::move(events));
  }
  // Deliver may already have unseated and closed this peer during Commit. Unseat then returns on
  // the empty code; if the room was gone or the save lost, the work is done here.
  Unseat(peer);
  peer.closing = true;
  peer.Close();
}

void Hub::Sync(Peer& peer) {
  std::optional<Room> room = Load(peer.code);
  if (!room) return Fail(peer, "expired", "the room has ended");
  SendState(peer, *room);
}

void Hub::SendMissed(Peer& peer, const Room& room, uint64_t version) {
  const auto missed = EventsAfter(room, version);
  // No value and an empty list differ: without a value the whole state is sent, while an empty
  // list means the game is up to date and gets nothing.
  if (!missed) return SendState(peer, room);
  for (const online::Event& e : *missed) peer.Send(online::Encode(e));
  peer.sent = room.version;
}

void Hub::SendState(Peer& peer, const Room& room) {
  peer.Send(online::Encode(StateOf(room)));
  // Never moves back: if event 6 was already sent and this state was loaded at 5, sent stays 6, or
  // Deliver could send event 6 twice.
  peer.sent = std::max(peer.sent, room.version);
}

// Ties the peer to the seat in this relay's memory and welcomes it; recording the seat in the
// store is left to the caller.
void Hub::Seat(Peer& peer, const Room& room, int seat) {
  peer.code = room.code;
  peer.seat = seat;
  peer.sent = room.version;
  std::vector<Peer*>& seated = seated_[room.code];
  // The first peer of a room here subscribes to it, and Unseat unsubscribes with the last.
  if (seated.empty()) store_.Subscribe(room.code);
  seated.push_back(&peer);
  deadlines_[room.code] = DeadlineMs(room, limits_.graceMs, expiry_);
  online::Welcome welcome{room.code, seat, room.tokens[static_cast<size_t>(seat - 1)],
                          room.version, room.rules.markOneStarts, limits_.graceMs};
  peer.Send(online::Encode(welcome));
}

// Can be called twice, as the second call finds no code. The room's deadline stays, so Sweep can
// still end a room that nobody here is connected to.
void Hub::Unseat(Peer& peer) {
  if (peer.code.empty()) return;
  const auto found = seated_.find(peer.code);
  if (found != seated_.end()) {
    std::erase(found->second, &peer);
    if (found->second.empty()) {
      seated_.erase(found);
      store_.Unsubscribe(peer.code);
    }
  }
  peer.code.clear();
  peer.seat = 0;
}

// Returns false, without another try, when the store refuses the save because the room is no
// longer at the expected version. The deadline changes only after a successful save.
bool Hub::Commit(Room& room, uint64_t expected, std::vector<online::Event> events) {
  room.activeMs = NowMs();
  const auto start = std::chrono::steady_clock::now();
  const bool saved = store_.Save(room, expected, events);
  counters_.storeCalls += 1;
  counters_.storeMicros += static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                            start)
          .count());
  if (saved) {
    if (room.endReason.empty()) {
      deadlines_[room.code] = DeadlineMs(room, limits_.graceMs, expiry_);
    } else {
      deadlines_.erase(room.code);
    }
  }
  return saved;
}

std::optional<Room> Hub::Load(const std::string& code) {
  const auto start = std::chrono::steady_clock::now();
  std::optional<Room> room = store_.Load(code);
  counters_.storeCalls += 1;
  counters_.storeMicros += static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                            start)
          .count());
  return room;
}

void Hub::Deliver(const std::string& code, const online::Event& event) {
  const auto found = seated_.find(code);
  if (found == seated_.end()) return;
  // A copy: an end closes the seats, which takes them off the list.
  const std::vector<Peer*> seated = found->second;
  const std::string text = online::Encode(event);
  for (Peer* peer : seated) {
    // A peer that got events up to 9 on resuming skips 9 when it is delivered and takes 10.
    if (event.version <= peer->sent) continue;
    peer->Send(text);
    peer->sent = event.version;
    if (event.kind == "end") {
      Unseat(*peer);
      peer->closing = true;
      peer->Close();
    }
  }
  // A seat away, seen from this relay: its grace runs from now at the latest.
  if (event.kind == "away") {
    // A code without a deadline reads as 0 here and takes the grace end; an earlier deadline is
    // kept, a later one is pulled in.
    int64_t& deadline = deadlines_[code];
    const int64_t graceEnd = NowMs() + limits_.graceMs;
    if (deadline == 0 || graceEnd < deadline) deadline = graceEnd;
  }
  if (event.kind == "end") deadlines_.erase(code);
}

void Hub::Sweep() {
  const int64_t now = NowMs();
  if (now - minuteStartMs_ >= 60 * 1000) {
    // The per-address counters live for a minute, and nothing else about a player is kept.
    roomsMade_.clear();
    codesTried_.clear();
    minuteStartMs_ = now;
  }
  // Collected first, because ending a room erases from deadlines_, which must not happen while it
  // is being walked.
  std::vector<std::string> due;
  for (const auto& [code, deadline] : deadlines_) {
    if (deadline <= now) due.push_back(code);
  }
  for (const std::string& code : due) {
    try {
      std::optional<Room> room = Load(code);
      if (!room || !room->endReason.empty()) {
        deadlines_.erase(code);
        continue;
      }
      // The deadline kept here may be out of date, so it is worked out again from the stored room;
      // if it now lies ahead, the room lives on.
      const int64_t deadline = DeadlineMs(*room, limits_.graceMs, expiry_);
      if (deadline > now) {
        deadlines_[code] = deadline;
        continue;
      }
      // With a grace of 60000 ms, a seat away since 1000 counts as gone from 61000 on. Without
      // such a seat the room ends as expired.
      bool gone = false;
      for (size_t seat = 0; seat < 2; ++seat) {
        gone = gone || (room->seats[seat] == kAway &&
                        room->awaySinceMs[seat] + limits_.graceMs <= now);
      }
      const uint64_t expected = room->version;
      room->endReason = gone ? "gone" : "expired";
      std::vector<online::Event> events{AddEvent(*room, "end", 0, -1, room->endReason)};
      Log("room ended", room->endReason);
      // If the save loses to another change, the deadline stays in the map and the next sweep
      // looks at the room again.
      Commit(*room, expected, std::move(events));
    } catch (const StoreError& error) {
      Log("store", error.what());
      // One store failure ends the pass; the remaining rooms keep their deadlines for the next
      // sweep.
      return;
    }
  }
}

void Hub::Drain() {
  draining_ = true;
  const std::string drain = online::Encode(online::Drain{});
  // Walks a copy, because Closed takes peers out of peers_ and could run during the loop.
  for (Peer* peer : std::vector<Peer*>(peers_.begin(), peers_.end())) {
    peer->Send(drain);
    peer->closing = true;
    peer->Close();
  }
}

void Hub::StoreAvailability(bool up) {
  // Repeated reports of the same state do nothing, so each loss is logged and told to the games
  // once.
  if (up == storeUp_) return;
  storeUp_ = up;
  Log(up ? "store back" : "store lost");
  if (up) return;
  // Nothing can be played without the store: each game is told, and resumes once it is back.
  for (Peer* peer : std::vector<Peer*>(peers_.begin(), peers_.end())) {
    Fail(*peer, "busy", "the relay lost its store");
  }
}

// Ends the connection as well as reporting the error, so callers return right after it. The
// protocol version is filled in only for a version error and is 0 otherwise.
void Hub::Fail(Peer& peer, const std::string& code, const std::string& reason) {
  counters_.errors += 1;
  online::Error error{code, reason, code == "version" ? online::kProtocolVersion : 0};
  peer.Send(online::Encode(error));
  peer.closing = true;
  peer.Close();
  // Its seat is away from now, not once the close is answered.
  Closed(peer);
}

bool Hub::WithinRate(Peer& peer) {
  const int64_t now = NowMs();
  // Tokens refill with the time passed, in fractions, up to the burst: at 5 messages a second, 200
  // ms give back 200 * 5 / 1000 = 1 token.
  peer.tokens = std::min(limits_.messageBurst,
                         peer.tokens + static_cast<double>(now - peer.tokensAtMs) *
                                           limits_.messagesPerSecond / 1000.0);
  peer.tokensAtMs = now;
  if (peer.tokens < 1) return false;
  peer.tokens -= 1;
  return true;
}

// With a limit of 3, the calls that find 0, 1 and 2 pass and the fourth is refused; refused calls
// do not raise the count.
bool Hub::CountAddress(std::map<std::string, int>& counts, const Peer& peer, int limit) {
  int& count = counts[peer.address];
  if (count >= limit) return false;
  count += 1;
  return true;
}

}  // namespace relay
