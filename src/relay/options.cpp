// SPDX-License-Identifier: MIT
#include "relay/options.h"

#include <charconv>

namespace relay {

// Turns the relay's command line into an Options value, or into a message about the argument at
// fault. ParseOptions walks the arguments as pairs of option and value, and hands numbers to
// ParseNumber and the listen address to ParseListen; both only answer false on bad text, so the
// wording of errors stays in ParseOptions. Counts whose fields have other types than int64_t wait
// in locals and reach the limits once the whole line has passed. The defaults quoted in this text
// are plain words, so a default changed elsewhere must be changed here too.
const char kUsage[] =
    "Usage: korvane-relay [OPTION]...\n"
    "Serves online matches of Korvane: two games play one match through it, over WebSocket at\n"
    "/relay on the address it listens on.\n"
    "\n"
    "  --listen ADDR:PORT     where to listen (default 127.0.0.1:8480; port 0 picks a free\n"
    "                         one, printed on standard error)\n"
    "  --redis URL            keep rooms in Redis (redis://HOST:PORT or unix:///PATH), so that\n"
    "                         any number of relays serve the same rooms (default: in memory)\n"
    "  --web DIR              serve the page's files from DIR on the same port\n"
    "  --allow-origin ORIGIN  a web page's origin allowed to connect (repeatable; default: only\n"
    "                         the relay's own origin)\n"
    "  --tls-cert FILE, --tls-key FILE\n"
    "                         serve wss:// and https:// with this certificate and key\n"
    "  --grace-ms MS          how long a seat may be away (default 60000)\n"
    "  --unjoined-ms MS, --idle-ms MS, --max-room-ms MS\n"
    "                         how long a room lives unjoined, idle and at most (default 600000,\n"
    "                         900000 and 7200000)\n"
    "  --max-connections N, --max-rooms N\n"
    "                         beyond these the relay answers busy (default 30000 and 20000)\n"
    "  --messages-per-second N, --rooms-per-minute N, --codes-per-minute N\n"
    "                         each connection's rate, and each address's rooms made and codes\n"
    "                         tried (default 10, 20 and 30)\n"
    "  --help                 show this and exit\n"
    "\n"
    "GET /healthz answers ok while the relay serves; /metrics gives its figures as Prometheus\n"
    "text. On SIGTERM the relay tells every game to resume elsewhere, and stops.\n";

namespace {

// The whole text must be one decimal number from min to max. from_chars takes no leading space or
// plus sign and reports empty or overflowing text as an error; on failure out keeps its old value.
bool ParseNumber(const std::string& text, int64_t min, int64_t max, int64_t* out) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses a tail: for 10x the value read is 10, but end stops at the x.
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return false;
  }
  *out = value;
  return true;
}

bool ParseListen(const std::string& text, Options* options) {
  // The last colon splits off the port, because an IPv6 address has colons of its own: [::1]:8480
  // gives the host [::1] and the port 8480. An empty host, as in :8480, is refused.
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string host = text.substr(0, colon);
  // The brackets only set the address apart from the port, so [::1] is kept as ::1.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  int64_t port = 0;
  if (!ParseNumber(text.substr(colon + 1), 0, 65535, &port)) return false;
  // Written only after the port has passed, so a refused text leaves the options as they were.
  options->address = host;
  options->port = static_cast<uint16_t>(port);
  return true;
}

}  // namespace

// The first argument at fault ends the parsing, and error is written only then. An option given
// twice keeps its last value, except --allow-origin, which collects them.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options options;
  struct Number {
    const char* name;
    int64_t min;
    int64_t* ms;
  };
  int64_t maxConnections = static_cast<int64_t>(options.limits.maxConnections);
  int64_t maxRooms = static_cast<int64_t>(options.limits.maxRooms);
  int64_t perSecond = static_cast<int64_t>(options.limits.messagesPerSecond);
  int64_t roomsPerMinute = options.limits.roomsPerMinute;
  int64_t codesPerMinute = options.limits.codesPerMinute;
  // Each pointer says where a parsed number goes: the times straight into options, the counts into
  // the locals above. The member ms is used for both kinds.
  const Number numbers[] = {
      {"--grace-ms", 1, &options.limits.graceMs},
      {"--unjoined-ms", 1, &options.expiry.unjoinedMs},
      {"--idle-ms", 1, &options.expiry.idleMs},
      {"--max-room-ms", 1, &options.expiry.maxMs},
      {"--max-connections", 1, &maxConnections},
      {"--max-rooms", 1, &maxRooms},
      {"--messages-per-second", 1, &perSecond},
      {"--rooms-per-minute", 1, &roomsPerMinute},
      {"--codes-per-minute", 1, &codesPerMinute},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Returns at once, so arguments after it are not checked, while a wrong one before it has
    // already failed.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    }
    // Every option from here on takes a value, so one that comes last is refused before its name
    // is even looked up.
    if (i + 1 >= args.size() || arg.rfind("--", 0) != 0) {
      *error = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument " + arg;
      return std::nullopt;
    }
    // This takes the value out of the walk, whatever it looks like: in --web --help the second
    // word is the directory.
    const std::string& value = args[++i];
    bool known = true;
    if (arg == "--listen") {
      if (!ParseListen(value, &options)) {
        *error = "--listen " + value + ": give ADDRESS:PORT, as 127.0.0.1:8480";
        return std::nullopt;
      }
    } else if (arg == "--redis") {
      // Only the scheme is checked here, not the host or path. It also keeps the stored text from
      // being empty, which would mean the embedded store.
      if (value.rfind("redis://", 0) != 0 && value.rfind("unix://", 0) != 0) {
        *error = "--redis " + value + ": give redis://HOST:PORT or unix:///PATH";
        return std::nullopt;
      }
      options.redis = value;
    } else if (arg == "--web") {
      options.webDir = value;
    } else if (arg == "--allow-origin") {
      options.allowOrigins.push_back(value);
    } else if (arg == "--tls-cert") {
      options.tlsCert = value;
    } else if (arg == "--tls-key") {
      options.tlsKey = value;
    } else {
      known = false;
      for (const Number& n : numbers) {
        if (arg != n.name) continue;
        known = true;
        // The upper bound lets the counts fit the int fields they are cast to below, and keeps
        // doubling the message rate far from overflow.
        if (!ParseNumber(value, n.min, INT32_MAX, n.ms)) {
          *error = arg + " " + value + ": give a whole number of at least " + std::to_string(n.min);
          return std::nullopt;
        }
      }
    }
    if (!known) {
      *error = "unknown option " + arg + " (--help lists them)";
      return std::nullopt;
    }
  }
  // True when exactly one of the two is set. It is checked after the loop so that they may come in
  // either order.
  if (options.tlsCert.empty() != options.tlsKey.empty()) {
    *error = "--tls-cert and --tls-key go together";
    return std::nullopt;
  }
  options.limits.maxConnections = static_cast<size_t>(maxConnections);
  options.limits.maxRooms = static_cast<size_t>(maxRooms);
  options.limits.messagesPerSecond = static_cast<double>(perSecond);
  // The burst has no option of its own and follows the rate: 25 messages a second allow a burst of
  // 50, and the default 10 gives 20.
  options.limits.messageBurst = static_cast<double>(2 * perSecond);
  options.limits.roomsPerMinute = static_cast<int>(roomsPerMinute);
  options.limits.codesPerMinute = static_cast<int>(codesPerMinute);
  return options;
}

}  // namespace relay
