// SPDX-License-Identifier: MIT
#include "relay/room.h"

#include <sys/random.h>

#include <boost/json.hpp>
#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace relay {

namespace json = boost::json;

// Works on a single room: its versioned events, its deadline, its code and tokens, and its stored
// text. AddEvent raises the version by one and hashes the rules as they stand, so a change to the
// rules must be made before the call. EventsAfter later picks what a game has missed from the kept
// events, and StateOf gives the whole position when they no longer reach back far enough.
// EncodeRoom and DecodeRoom carry all of this through a store as JSON, so a field added to the
// room needs a line in both.
online::Event AddEvent(Room& room, std::string kind, int seat, int cell, std::string reason) {
  room.version += 1;
  online::Event event{room.version, online::RulesHash(room.rules), std::move(kind), seat, cell,
                      std::move(reason)};
  // Dropping the oldest first bounds the list and leaves the kept versions without a gap, which
  // EventsAfter relies on.
  if (room.events.size() >= kKeptEvents) room.events.erase(room.events.begin());
  room.events.push_back(event);
  return event;
}

// A copy of what a game needs to start afresh from this version. The seats' tokens and holders are
// not put in it.
online::State StateOf(const Room& room) {
  online::State s;
  s.version = room.version;
  s.hash = online::RulesHash(room.rules);
  for (size_t cell = 0; cell < 9; ++cell) s.board[cell] = static_cast<int>(room.rules.board[cell]);
  s.scoreOne = room.rules.scoreOne;
  s.scoreTwo = room.rules.scoreTwo;
  s.markOneToMove = room.rules.markOneToMove;
  s.markOneStarts = room.rules.markOneStarts;
  s.phase = static_cast<int>(room.rules.phase);
  s.seats = {room.seats[0], room.seats[1]};
  s.events = room.events;
  return s;
}

// An empty list means nothing was missed; nullopt means the events cannot bridge the gap. With
// versions 5 to 12 kept, a game at 4 gets all eight, a game at 3 gets nullopt because event 4 is
// gone, and so does one claiming 13.
std::optional<std::vector<online::Event>> EventsAfter(const Room& room, uint64_t version) {
  if (version > room.version) return std::nullopt;
  if (version == room.version) return std::vector<online::Event>{};
  // The two checks above leave version below the room's, so adding one cannot overflow.
  if (room.events.empty() || room.events.front().version > version + 1) return std::nullopt;
  std::vector<online::Event> missed;
  for (const online::Event& e : room.events) {
    if (e.version > version) missed.push_back(e);
  }
  return missed;
}

// Wall clock time since the epoch, not a steady clock: the times are stored with the room and must
// mean the same to another relay or after a restart.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The earliest limit that applies wins. With an idle limit of 900000 and a grace of 60000, a
// joined room last active at 1000000 may last until 1900000, but a seat away since 1200000 brings
// that down to 1260000, if the room's maximum age is not reached before.
int64_t DeadlineMs(const Room& room, int64_t graceMs, const Expiry& expiry) {
  int64_t deadline = std::min(room.createdMs + expiry.maxMs, room.activeMs + expiry.idleMs);
  if (room.seats[1] == kEmpty) deadline = std::min(deadline, room.createdMs + expiry.unjoinedMs);
  for (size_t seat = 0; seat < 2; ++seat) {
    // With expiry.maxMs passed as the grace, as the Redis store does, this cannot undercut the
    // maximum age, as long as the seat went away after the room was made.
    if (room.seats[seat] == kAway) deadline = std::min(deadline, room.awaySinceMs[seat] + graceMs);
  }
  return deadline;
}

namespace {

void RandomBytes(unsigned char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    // getrandom may give fewer bytes than asked for, so the loop goes on from where it stopped. An
    // error throws rather than leave part of the buffer unfilled.
    const ssize_t got = getrandom(out + done, size - done, 0);
    if (got < 0) throw std::runtime_error("the system's random source failed");
    done += static_cast<size_t>(got);
  }
}

}  // namespace

// Nothing here checks that the code is unused; the Redis store's Create answers false for one that
// is taken.
std::string NewCode() {
  unsigned char bytes[online::kCodeLength];
  RandomBytes(bytes, sizeof bytes);
  std::string code;
  // 256 is a multiple of 32: each byte's low five bits are uniform.
  for (unsigned char b : bytes) code.push_back(online::kCodeAlphabet[b & 31]);
  return code;
}

std::string NewToken() {
  unsigned char bytes[online::kTokenLength / 2];
  RandomBytes(bytes, sizeof bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    // High half first, so the byte 0x3c becomes 3c. Two digits a byte is why half the token's
    // length in bytes is enough.
    token.push_back(kHex[b >> 4]);
    token.push_back(kHex[b & 15]);
  }
  return token;
}

// Two empty tokens do not match, so a seat without a token cannot be claimed with an empty one.
bool SameToken(const std::string& a, const std::string& b) {
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char differ = 0;
  // Gathers the differing bits of all characters instead of stopping at the first, so the time
  // taken does not tell how much of a token was right.
  for (size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  return differ == 0;
}

std::string EncodeRoom(const Room& room) {
  json::object o;
  o["code"] = room.code;
  o["tokens"] = {room.tokens[0], room.tokens[1]};
  o["seats"] = {room.seats[0], room.seats[1]};
  o["away"] = {room.awaySinceMs[0], room.awaySinceMs[1]};
  o["holders"] = {room.holders[0], room.holders[1]};
  json::array board;
  for (uint32_t cell : room.rules.board) board.push_back(cell);
  o["board"] = std::move(board);
  o["scores"] = {room.rules.scoreOne, room.rules.scoreTwo};
  o["toMove"] = room.rules.markOneToMove;
  o["starts"] = room.rules.markOneStarts;
  o["phase"] = static_cast<int>(room.rules.phase);
  o["again"] = room.rules.againAsked;
  // The Redis store also keeps this number in a field of its own, where its script compares it
  // without reading the JSON.
  o["version"] = room.version;
  o["end"] = room.endReason;
  o["created"] = room.createdMs;
  o["active"] = room.activeMs;
  json::array events;
  for (const online::Event& e : room.events) {
    // Encoded as for the network and parsed again, so that events nest as JSON objects instead of
    // quoted text; DecodeRoom goes the same way back through ParseRelay.
    events.push_back(json::parse(online::Encode(online::RelayMessage{e})));
  }
  o["events"] = std::move(events);
  return json::serialize(o);
}

// Gives a whole room or nullopt, never a half-filled one. A missing key, a short array or a number
// that does not fit its type throws inside the try and ends as nullopt.
std::optional<Room> DecodeRoom(const std::string& text) {
  json::error_code error;
  const json::value value = json::parse(text, error);
  if (error || !value.is_object()) return std::nullopt;
  const json::object& o = value.get_object();
  Room room;
  try {
    room.code = json::value_to<std::string>(o.at("code"));
    const json::array& tokens = o.at("tokens").as_array();
    const json::array& seats = o.at("seats").as_array();
    const json::array& away = o.at("away").as_array();
    const json::array& holders = o.at("holders").as_array();
    for (size_t seat = 0; seat < 2; ++seat) {
      room.tokens[seat] = json::value_to<std::string>(tokens.at(seat));
      room.seats[seat] = static_cast<uint8_t>(seats.at(seat).to_number<int>());
      room.awaySinceMs[seat] = away.at(seat).to_number<int64_t>();
      room.holders[seat] = json::value_to<std::string>(holders.at(seat));
    }
    const json::array& board = o.at("board").as_array();
    for (size_t cell = 0; cell < 9; ++cell) room.rules.board[cell] = board.at(cell).to_number<uint32_t>();
    const json::array& scores = o.at("scores").as_array();
    room.rules.scoreOne = scores.at(0).to_number<uint16_t>();
    room.rules.scoreTwo = scores.at(1).to_number<uint16_t>();
    room.rules.markOneToMove = o.at("toMove").to_number<uint8_t>();
    room.rules.markOneStarts = o.at("starts").to_number<uint8_t>();
    room.rules.phase = static_cast<online::Phase>(o.at("phase").to_number<int>());
    room.rules.againAsked = o.at("again").to_number<uint8_t>();
    room.version = o.at("version").to_number<uint64_t>();
    room.endReason = json::value_to<std::string>(o.at("end"));
    room.createdMs = o.at("created").to_number<int64_t>();
    room.activeMs = o.at("active").to_number<int64_t>();
    for (const json::value& e : o.at("events").as_array()) {
      const std::optional<online::RelayMessage> event = online::ParseRelay(json::serialize(e));
      // One unreadable event refuses the room, since skipping it would leave a gap in the
      // versions.
      if (!event || !std::holds_alternative<online::Event>(*event)) return std::nullopt;
      room.events.push_back(std::get<online::Event>(*event));
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return room;
}

}  // namespace relay
