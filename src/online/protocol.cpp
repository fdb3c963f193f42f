// SPDX-License-Identifier: MIT
#include "online/protocol.h"

#include <boost/json.hpp>
#include <cstdio>

namespace online {

namespace json = boost::json;

namespace {

struct RequestName {
  Request type;
  std::string_view name;
};
// Read both ways, by Encode for the name and by ParseClient for the type. A request without a row
// here would go out with an empty name, which ParseClient refuses as unknown.
constexpr std::array<RequestName, 8> kRequests = {{
    {Request::kCreate, "create"},
    {Request::kJoin, "join"},
    {Request::kResume, "resume"},
    {Request::kMove, "move"},
    {Request::kNext, "next"},
    {Request::kAgain, "again"},
    {Request::kLeave, "leave"},
    {Request::kSync, "sync"},
}};

std::string_view NameOf(Request type) {
  for (const RequestName& r : kRequests) {
    if (r.type == type) return r.name;
  }
  return "";
}

// A missing field and one that is not a string both give an empty view, so callers test for empty.
// The view points into the object and must not outlive it.
std::string_view StringOf(const json::object& object, std::string_view key) {
  const json::value* value = object.if_contains(key);
  if (value == nullptr || !value->is_string()) return {};
  return value->get_string();
}

// An integer field, whichever of JSON's integer forms holds it; none when missing or not one.
std::optional<int64_t> IntOf(const json::object& object, std::string_view key) {
  const json::value* value = object.if_contains(key);
  if (value == nullptr) return std::nullopt;
  if (value->is_int64()) return value->get_int64();
  // Values above INT64_MAX give none instead of wrapping to a negative number. A number written as
  // 3.0 is a double in Boost.JSON and gives none too.
  if (value->is_uint64() && value->get_uint64() <= INT64_MAX) {
    return static_cast<int64_t>(value->get_uint64());
  }
  return std::nullopt;
}

std::optional<uint64_t> VersionOf(const json::object& object) {
  const std::optional<int64_t> version = IntOf(object, "version");
  // A negative number would become a huge version in the cast below, far ahead of any real one.
  if (!version || *version < 0) return std::nullopt;
  return static_cast<uint64_t>(*version);
}

// Reverses HashText and takes just its form: eight digits, lower case, leading zeros kept.
// "0000001F" is refused, while "0000001f" gives 31.
std::optional<uint32_t> ParseHash(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  uint32_t hash = 0;
  for (char c : text) {
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else {
      return std::nullopt;
    }
    // Each digit moves the earlier ones up four bits: 1 and then f give 1 * 16 + 15 = 31. Eight
    // digits fill the 32 bits exactly, so none is pushed out.
    hash = hash << 4 | digit;
  }
  return hash;
}

// The length is tested before parsing, so an oversized text costs no parsing work. Bad JSON comes
// back through the error code and not as an exception; a valid array or bare number is refused as
// well.
std::optional<json::object> ParseObject(std::string_view text, size_t limit) {
  if (text.size() > limit) return std::nullopt;
  json::error_code error;
  json::value value = json::parse(text, error);
  if (error || !value.is_object()) return std::nullopt;
  return std::move(value.get_object());
}

// Writes the fields but not "t", so the same code serves an event sent alone and one listed in a
// state. The cell and the reason are left out where they say nothing.
void PutEvent(const Event& e, json::object& o) {
  o["version"] = e.version;
  o["hash"] = HashText(e.hash);
  o["kind"] = e.kind;
  o["seat"] = e.seat;
  if (e.kind == "move") o["cell"] = e.cell;
  if (!e.reason.empty()) o["reason"] = e.reason;
}

std::optional<Event> EventFrom(const json::object& o) {
  Event e;
  const std::optional<uint64_t> version = VersionOf(o);
  const std::optional<uint32_t> hash = ParseHash(StringOf(o, "hash"));
  const std::optional<int64_t> seat = IntOf(o, "seat");
  e.kind = StringOf(o, "kind");
  // An unfamiliar kind is let through as long as it is not empty; the session then counts its
  // version and otherwise does nothing with it.
  if (!version || !hash || !seat || e.kind.empty()) return std::nullopt;
  e.version = *version;
  e.hash = *hash;
  e.seat = static_cast<int>(*seat);
  if (e.kind == "move") {
    const std::optional<int64_t> cell = IntOf(o, "cell");
    // The cell later indexes the hit table and the nine-cell board, so only 0 to 8 may pass.
    if (!cell || *cell < 0 || *cell > 8) return std::nullopt;
    e.cell = static_cast<int>(*cell);
  }
  e.reason = StringOf(o, "reason");
  return e;
}

// The array must have exactly N entries. On a bad entry the earlier ones are already written to
// out, so a caller must drop the result when this returns false.
template <size_t N>
bool ReadInts(const json::object& o, std::string_view key, std::array<int, N>* out) {
  const json::value* value = o.if_contains(key);
  if (value == nullptr || !value->is_array() || value->get_array().size() != N) return false;
  for (size_t i = 0; i < N; ++i) {
    const json::value& item = value->get_array()[i];
    if (!item.is_int64()) return false;
    (*out)[i] = static_cast<int>(item.get_int64());
  }
  return true;
}

template <size_t N>
json::array IntArray(const std::array<int, N>& values) {
  json::array a;
  for (int v : values) a.push_back(v);
  return a;
}

// All or nothing: one missing or malformed field, or one bad event in the list, refuses the whole
// state, so Adopt does not work from half of one.
std::optional<RelayMessage> StateFrom(const json::object& o) {
  State s;
  const std::optional<uint64_t> version = VersionOf(o);
  const std::optional<uint32_t> hash = ParseHash(StringOf(o, "hash"));
  const std::optional<int64_t> one = IntOf(o, "scoreOne");
  const std::optional<int64_t> two = IntOf(o, "scoreTwo");
  const std::optional<int64_t> toMove = IntOf(o, "markOneToMove");
  const std::optional<int64_t> starts = IntOf(o, "markOneStarts");
  const std::optional<int64_t> phase = IntOf(o, "phase");
  if (!version || !hash || !one || !two || !toMove || !starts || !phase) return std::nullopt;
  if (!ReadInts(o, "board", &s.board) || !ReadInts(o, "seats", &s.seats)) return std::nullopt;
  s.version = *version;
  s.hash = *hash;
  s.scoreOne = static_cast<int>(*one);
  s.scoreTwo = static_cast<int>(*two);
  s.markOneToMove = static_cast<int>(*toMove);
  s.markOneStarts = static_cast<int>(*starts);
  s.phase = static_cast<int>(*phase);
  const json::value* events = o.if_contains("events");
  // The list has to be there even when it is empty.
  if (events == nullptr || !events->is_array()) return std::nullopt;
  for (const json::value& item : events->get_array()) {
    if (!item.is_object()) return std::nullopt;
    std::optional<Event> e = EventFrom(item.get_object());
    if (!e) return std::nullopt;
    s.events.push_back(std::move(*e));
  }
  return s;
}

}  // namespace

std::string HashText(uint32_t hash) {
  // Eight digits and the closing zero byte. The leading zeros matter, since ParseHash insists on
  // eight: 31 becomes "0000001f".
  char text[9];
  std::snprintf(text, sizeof text, "%08x", hash);
  return text;
}

// Forgives how a person types a code; an empty result means it cannot be one. Typed "ab-oil" is
// read as AB011 before the length is checked.
std::string NormaliseCode(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    if (c == ' ' || c == '-') continue;
    // Upper case comes first, so that a small o, i or l also reaches the replacements below.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    code.push_back(c);
    // Stops at the first character too many, so a long pasted text is not copied whole.
    if (code.size() > kCodeLength) return "";
  }
  return IsCode(code) ? code : "";
}

bool IsCode(std::string_view code) {
  if (code.size() != kCodeLength) return false;
  for (char c : code) {
    if (kCodeAlphabet.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Lower-case hex only, with no forgiving of case as NormaliseCode does: a token is passed on by
// programs, not typed.
bool IsToken(std::string_view token) {
  if (token.size() != kTokenLength) return false;
  for (char c : token) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Writes only the fields that belong to the request, matching what ParseClient asks for; a field
// added to one has to be added to the other.
std::string Encode(const ClientMessage& m) {
  json::object o;
  o["t"] = NameOf(m.type);
  switch (m.type) {
    case Request::kCreate:
      o["v"] = m.protocol;
      break;
    case Request::kJoin:
      o["v"] = m.protocol;
      o["code"] = m.code;
      break;
    case Request::kResume:
      o["v"] = m.protocol;
      o["code"] = m.code;
      o["token"] = m.token;
      o["version"] = m.version;
      break;
    case Request::kMove:
      o["cell"] = m.cell;
      o["version"] = m.version;
      break;
    case Request::kNext:
    case Request::kAgain:
      o["version"] = m.version;
      break;
    case Request::kLeave:
    case Request::kSync:
      break;
  }
  return json::serialize(o);
}

std::variant<ClientMessage, ParseError> ParseClient(std::string_view text) {
  // ParseObject has the same limit, but its empty result could not tell a message that is too
  // large from one that is malformed.
  if (text.size() > kMaxClientMessage) {
    return ParseError{"too large", "a message is at most 512 bytes"};
  }
  const std::optional<json::object> parsed = ParseObject(text, kMaxClientMessage);
  if (!parsed) return ParseError{"malformed", "not a JSON object"};
  const json::object& o = *parsed;
  const std::string_view name = StringOf(o, "t");
  ClientMessage m;
  bool known = false;
  for (const RequestName& r : kRequests) {
    if (r.name == name) {
      m.type = r.type;
      known = true;
    }
  }
  if (!known) return ParseError{"malformed", "unknown message"};
  const auto bad = [&](const char* what) {
    return ParseError{"malformed", std::string(name) + ": " + what};
  };
  // The protocol is settled before any other field is looked at, and only these three requests,
  // which open a connection, carry it.
  if (m.type == Request::kCreate || m.type == Request::kJoin || m.type == Request::kResume) {
    const std::optional<int64_t> v = IntOf(o, "v");
    if (!v || *v < 0 || *v > INT32_MAX) return bad("no protocol version");
    m.protocol = static_cast<int>(*v);
    // Another version's other fields may differ: the relay answers with its own version.
    if (m.protocol != kProtocolVersion) return m;
  }
  if (m.type == Request::kJoin || m.type == Request::kResume) {
    m.code = StringOf(o, "code");
    if (!IsCode(m.code)) return bad("no room code");
  }
  if (m.type == Request::kResume) {
    m.token = StringOf(o, "token");
    if (!IsToken(m.token)) return bad("no seat token");
  }
  if (m.type == Request::kResume || m.type == Request::kMove || m.type == Request::kNext ||
      m.type == Request::kAgain) {
    const std::optional<uint64_t> version = VersionOf(o);
    if (!version) return bad("no version");
    m.version = *version;
  }
  if (m.type == Request::kMove) {
    const std::optional<int64_t> cell = IntOf(o, "cell");
    // Only makes sure that the cast keeps the value: a cell of 9 or -1 passes and is left to
    // whoever applies the move.
    if (!cell || *cell < INT32_MIN || *cell > INT32_MAX) return bad("no cell");
    m.cell = static_cast<int>(*cell);
  }
  return m;
}

std::string Encode(const RelayMessage& message) {
  json::object o;
  if (const auto* w = std::get_if<Welcome>(&message)) {
    o["t"] = "welcome";
    o["code"] = w->code;
    o["seat"] = w->seat;
    o["token"] = w->token;
    o["version"] = w->version;
    o["markOneStarts"] = w->markOneStarts;
    o["graceMs"] = w->graceMs;
  } else if (const auto* e = std::get_if<Event>(&message)) {
    o["t"] = "event";
    PutEvent(*e, o);
  } else if (const auto* s = std::get_if<State>(&message)) {
    o["t"] = "state";
    o["version"] = s->version;
    o["hash"] = HashText(s->hash);
    o["board"] = IntArray(s->board);
    o["scoreOne"] = s->scoreOne;
    o["scoreTwo"] = s->scoreTwo;
    o["markOneToMove"] = s->markOneToMove;
    o["markOneStarts"] = s->markOneStarts;
    o["phase"] = s->phase;
    o["seats"] = IntArray(s->seats);
    json::array events;
    for (const Event& event : s->events) {
      json::object item;
      PutEvent(event, item);
      events.push_back(std::move(item));
    }
    o["events"] = std::move(events);
  } else if (const auto* r = std::get_if<Refused>(&message)) {
    o["t"] = "refused";
    o["reason"] = r->reason;
    o["version"] = r->version;
  } else if (const auto* err = std::get_if<Error>(&message)) {
    o["t"] = "error";
    o["code"] = err->code;
    o["reason"] = err->reason;
    // Only a version error carries the protocol number; for other codes ParseRelay leaves it at 0.
    if (err->code == "version") o["v"] = err->protocol;
  } else {
    // Whatever has no branch above is sent as a drain, so a new kind of message needs its own
    // branch here.
    o["t"] = "drain";
  }
  return json::serialize(o);
}

// None stands for an unreadable message as well as an unknown type; the session traces it and
// carries on.
std::optional<RelayMessage> ParseRelay(std::string_view text) {
  const std::optional<json::object> parsed = ParseObject(text, kMaxRelayMessage);
  if (!parsed) return std::nullopt;
  const json::object& o = *parsed;
  const std::string_view type = StringOf(o, "t");
  if (type == "event") {
    std::optional<Event> e = EventFrom(o);
    if (!e) return std::nullopt;
    return *e;
  }
  if (type == "state") return StateFrom(o);
  if (type == "welcome") {
    Welcome w;
    w.code = StringOf(o, "code");
    w.token = StringOf(o, "token");
    const std::optional<int64_t> seat = IntOf(o, "seat");
    const std::optional<uint64_t> version = VersionOf(o);
    const std::optional<int64_t> starts = IntOf(o, "markOneStarts");
    const std::optional<int64_t> grace = IntOf(o, "graceMs");
    // The seat must be 1 or 2, because the session takes the friend's seat as 3 minus its own and
    // uses that as an array index. The code and token must be well formed, as a later resume sends
    // them back.
    if (!IsCode(w.code) || !IsToken(w.token) || !seat || (*seat != 1 && *seat != 2) ||
        !version || !starts || !grace) {
      return std::nullopt;
    }
    w.seat = static_cast<int>(*seat);
    w.version = *version;
    w.markOneStarts = static_cast<int>(*starts);
    w.graceMs = *grace;
    return w;
  }
  if (type == "refused") {
    const std::optional<uint64_t> version = VersionOf(o);
    if (!version) return std::nullopt;
    return Refused{std::string(StringOf(o, "reason")), *version};
  }
  if (type == "error") {
    Error e{std::string(StringOf(o, "code")), std::string(StringOf(o, "reason")), 0};
    // The code is what the session shows the player, so an error without one is refused; the
    // reason may be empty.
    if (e.code.empty()) return std::nullopt;
    if (const std::optional<int64_t> v = IntOf(o, "v")) e.protocol = static_cast<int>(*v);
    return e;
  }
  if (type == "drain") return Drain{};
  return std::nullopt;
}

}  // namespace online
