// SPDX-License-Identifier: MIT
#pragma once
// A room as the store keeps it: its code, its two seats and their tokens, the match's rules
// state, its version and the events of the current match, and the times that expire it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/protocol.h"
#include "online/room_rules.h"

namespace relay {

// How long rooms live: not joined, idle, at most, and once ended.
struct Expiry {
  int64_t unjoinedMs = 10 * 60 * 1000;
  int64_t idleMs = 15 * 60 * 1000;
  int64_t maxMs = 2 * 60 * 60 * 1000;
  int64_t endedMs = 60 * 1000;  // an ended room is kept this long, to tell who comes back
};

enum SeatState : uint8_t { kEmpty = 0, kHere = 1, kAway = 2 };

struct Room {
  std::string code;
  std::array<std::string, 2> tokens;
  std::array<uint8_t, 2> seats{kEmpty, kEmpty};
  std::array<int64_t, 2> awaySinceMs{0, 0};
  // Which connection holds each seat, so that an old connection of a resumed seat, on any
  // relay, does not mark it away when it is found dead.
  std::array<std::string, 2> holders;
  online::Rules rules;
  uint64_t version = 0;
  std::vector<online::Event> events;  // of the current match, the oldest dropped past kKeptEvents
  std::string endReason;              // set once the room has ended
  int64_t createdMs = 0;
  int64_t activeMs = 0;  // the last change
};

// Enough for the longest match (five rounds of nine moves and their nexts) and some comings and
// goings; a state with all of them stays well within a relay message.
constexpr size_t kKeptEvents = 120;

// Adds the next event to the room, with the version and rules hash after it.
online::Event AddEvent(Room& room, std::string kind, int seat, int cell = -1,
                       std::string reason = "");
online::State StateOf(const Room& room);
// The events a client that applied `version` has not seen; none when they are no longer kept
// (then it gets the state).
std::optional<std::vector<online::Event>> EventsAfter(const Room& room, uint64_t version);

// When the room's time is up at the latest: its grace, its joining, idle and whole times.
int64_t DeadlineMs(const Room& room, int64_t graceMs, const Expiry& expiry);

// The wall clock in milliseconds, which every relay of one store shares.
int64_t NowMs();

// A room's code and a seat's token from the system's cryptographic random source.
std::string NewCode();
std::string NewToken();
// Compares tokens in time that does not depend on where they differ.
bool SameToken(const std::string& a, const std::string& b);

// The room as the Redis store keeps it, and back.
std::string EncodeRoom(const Room& room);
std::optional<Room> DecodeRoom(const std::string& text);

}  // namespace relay
