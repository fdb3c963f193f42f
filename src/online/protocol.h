// SPDX-License-Identifier: MIT
#pragma once
// The messages between a game and korvane-relay (docs/online-protocol.md): one small JSON
// object per WebSocket text frame, each side's messages encoded and parsed here.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace online {

constexpr int kProtocolVersion = 1;
// A game's messages are small; the relay reads no frame larger than this.
constexpr size_t kMaxClientMessage = 512;
// The relay's largest message is a state with every event of a long match.
constexpr size_t kMaxRelayMessage = 16384;
constexpr size_t kCodeLength = 8;
constexpr size_t kTokenLength = 32;
constexpr std::string_view kCodeAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// ---- from a game ----

enum class Request { kCreate, kJoin, kResume, kMove, kNext, kAgain, kLeave, kSync };

struct ClientMessage {
  Request type = Request::kSync;
  int protocol = 0;  // "v" of create, join and resume
  std::string code;
  std::string token;
  uint64_t version = 0;
  int cell = 0;
};

std::string Encode(const ClientMessage& message);

struct ParseError {
  std::string code;  // "malformed" or "too large"
  std::string reason;
};
// A game's message, or why it is refused. A create, join or resume of another protocol
// version parses: the relay answers it with its own version.
std::variant<ClientMessage, ParseError> ParseClient(std::string_view text);

// ---- from the relay ----

struct Event {
  uint64_t version = 0;
  uint32_t hash = 0;
  std::string kind;  // join move next again away back leave end
  int seat = 0;
  int cell = -1;       // move only
  std::string reason;  // end only
  bool operator==(const Event&) const = default;
};

struct Welcome {
  std::string code;
  int seat = 0;
  std::string token;
  uint64_t version = 0;
  int markOneStarts = 1;
  int64_t graceMs = 0;
  bool operator==(const Welcome&) const = default;
};

struct State {
  uint64_t version = 0;
  uint32_t hash = 0;
  std::array<int, 9> board{};
  int scoreOne = 0;
  int scoreTwo = 0;
  int markOneToMove = 1;
  int markOneStarts = 1;
  int phase = 0;
  std::array<int, 2> seats{};  // 0 empty, 1 here, 2 away
  std::vector<Event> events;
  bool operator==(const State&) const = default;
};

struct Refused {
  std::string reason;
  uint64_t version = 0;
  bool operator==(const Refused&) const = default;
};

struct Error {
  std::string code;
  std::string reason;
  int protocol = 0;  // the relay's version, with code "version"
  bool operator==(const Error&) const = default;
};

struct Drain {
  bool operator==(const Drain&) const = default;
};

using RelayMessage = std::variant<Welcome, Event, State, Refused, Error, Drain>;

std::string Encode(const RelayMessage& message);
std::optional<RelayMessage> ParseRelay(std::string_view text);

// The hash as it travels: 8 lower-case hex digits.
std::string HashText(uint32_t hash);
// What a person typed as a room's code, as sent: upper case, spaces and dashes dropped, O as 0,
// I and L as 1; empty when it is not 8 characters of the code alphabet.
std::string NormaliseCode(std::string_view typed);
bool IsCode(std::string_view code);
bool IsToken(std::string_view token);

}  // namespace online
