// SPDX-License-Identifier: MIT
// Rooms in Redis, so that any number of relays serve the same rooms. Every key of a room carries
// its code as hash tag ({CODE}), so that a Redis Cluster keeps a room on one node: its state
// (korvane:{CODE}:room, a hash of the version and the room) and the channel its events fan out
// on (korvane:{CODE}:events, sharded pub/sub where the server has it). A room is changed only by
// a script that compares its version, stores it with its expiry and publishes its events, all
// at once. hiredis has no cluster client: MOVED answers send a command to the node they name.
#include <hiredis/hiredis.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "relay/store.h"

namespace relay {

namespace {

constexpr timeval kTimeout{1, 0};

const char kCreateScript[] =
    "if redis.call('EXISTS', KEYS[1]) == 1 then return 0 end "
    "redis.call('HSET', KEYS[1], 'v', ARGV[1], 'room', ARGV[2]) "
    "redis.call('PEXPIRE', KEYS[1], ARGV[3]) return 1";

// ARGV: the version expected, the new version, the room, its expiry, the publish command,
// then the events.
const char kSaveScript[] =
    "if redis.call('HGET', KEYS[1], 'v') ~= ARGV[1] then return 0 end "
    "redis.call('HSET', KEYS[1], 'v', ARGV[2], 'room', ARGV[3]) "
    "redis.call('PEXPIRE', KEYS[1], ARGV[4]) "
    "for i = 6, #ARGV do redis.call(ARGV[5], KEYS[2], ARGV[i]) end return 1";

std::string RoomKey(const std::string& code) { return "korvane:{" + code + "}:room"; }
std::string Channel(const std::string& code) { return "korvane:{" + code + "}:events"; }

// The cluster's key slot of a room: CRC16 (XMODEM) of its hash tag, the code.
uint16_t Slot(const std::string& code) {
  uint16_t crc = 0;
  for (char c : code) {
    crc ^= static_cast<uint16_t>(static_cast<uint8_t>(c) << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? static_cast<uint16_t>(crc << 1 ^ 0x1021)
                           : static_cast<uint16_t>(crc << 1);
    }
  }
  return crc & 16383;
}

struct ReplyDeleter {
  void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;
struct ContextDeleter {
  void operator()(redisContext* c) const { redisFree(c); }
};
using Connection = std::unique_ptr<redisContext, ContextDeleter>;

// A node as "host:port", or "unix:PATH".
Connection Connect(const std::string& node) {
  redisContext* c = nullptr;
  if (node.rfind("unix:", 0) == 0) {
    c = redisConnectUnixWithTimeout(node.substr(5).c_str(), kTimeout);
  } else {
    const size_t colon = node.rfind(':');
    c = redisConnectWithTimeout(node.substr(0, colon).c_str(),
                                std::atoi(node.c_str() + colon + 1), kTimeout);
  }
  if (c == nullptr) return nullptr;
  Connection connection(c);
  if (c->err != 0) return nullptr;
  redisSetTimeout(c, kTimeout);
  return connection;
}

Reply Command(redisContext* c, const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  for (const std::string& a : args) {
    argv.push_back(a.data());
    lengths.push_back(a.size());
  }
  return Reply(static_cast<redisReply*>(
      redisCommandArgv(c, static_cast<int>(args.size()), argv.data(), lengths.data())));
}

bool Append(redisContext* c, const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  for (const std::string& a : args) {
    argv.push_back(a.data());
    lengths.push_back(a.size());
  }
  if (redisAppendCommandArgv(c, static_cast<int>(args.size()), argv.data(), lengths.data()) !=
      REDIS_OK) {
    return false;
  }
  int done = 0;
  while (!done) {
    if (redisBufferWrite(c, &done) != REDIS_OK) return false;
  }
  return true;
}

std::string Text(const redisReply* r) { return r->str ? std::string(r->str, r->len) : ""; }

class RedisStore : public Store {
 public:
  RedisStore(const std::string& url, const Expiry& expiry,
             std::function<void(std::function<void()>)> post)
      : expiry_(expiry), post_(std::move(post)) {
    if (url.rfind("unix://", 0) == 0) {
      first_ = "unix:" + url.substr(7);
    } else {
      first_ = url.substr(8);
      if (first_.find(':') == std::string::npos) first_ += ":6379";
    }
    Connection c = Connect(first_);
    if (!c) throw StoreError("--redis " + url + ": cannot connect");
    Reply info = Command(c.get(), {"COMMAND", "INFO", "SPUBLISH"});
    sharded_ = info && info->type == REDIS_REPLY_ARRAY && info->elements == 1 &&
               info->element[0]->type == REDIS_REPLY_ARRAY;
    commands_[first_] = std::move(c);
    LoadSlots();
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw StoreError("cannot make a pipe");
    subscriber_ = std::thread([this] { Listen(); });
  }

  ~RedisStore() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    Wake();
    subscriber_.join();
    close(wake_[0]);
    close(wake_[1]);
  }

  bool Create(const Room& room) override {
    Reply r = Run(room.code, {"EVAL", kCreateScript, "1", RoomKey(room.code),
                              std::to_string(room.version), EncodeRoom(room),
                              std::to_string(KeepMs(room))});
    return r->type == REDIS_REPLY_INTEGER && r->integer == 1;
  }

  std::optional<Room> Load(const std::string& code) override {
    Reply r = Run(code, {"HGET", RoomKey(code), "room"});
    if (r->type != REDIS_REPLY_STRING) return std::nullopt;
    return DecodeRoom(Text(r.get()));
  }

  bool Save(const Room& room, uint64_t expected,
            const std::vector<online::Event>& events) override {
    std::vector<std::string> args = {"EVAL", kSaveScript, "2", RoomKey(room.code),
                                     Channel(room.code), std::to_string(expected),
                                     std::to_string(room.version), EncodeRoom(room),
                                     std::to_string(KeepMs(room)),
                                     sharded_ ? "SPUBLISH" : "PUBLISH"};
    for (const online::Event& e : events) args.push_back(online::Encode(e));
    Reply r = Run(room.code, args);
    return r->type == REDIS_REPLY_INTEGER && r->integer == 1;
  }

  void Subscribe(const std::string& code) override {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::string channel = Channel(code);
    const std::string node = NodeOf(code);
    wanted_[node].insert(channel);
    Sub& sub = subs_[node];
    if (!sub.connection) sub.connection = Connect(node);
    confirmed_.erase(channel);
    if (!sub.connection ||
        !Append(sub.connection.get(), {sharded_ ? "SSUBSCRIBE" : "SUBSCRIBE", channel})) {
      throw StoreError("Redis at " + node + " takes no subscription");
    }
    Wake();
    // The room's next event must not be missed: its subscription is confirmed first.
    if (!confirm_.wait_for(lock, std::chrono::seconds(1),
                           [&] { return confirmed_.count(channel) != 0 || stopping_; })) {
      throw StoreError("Redis at " + node + " did not confirm a subscription");
    }
  }

  void Unsubscribe(const std::string& code) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string channel = Channel(code);
    const std::string node = NodeOf(code);
    wanted_[node].erase(channel);
    Sub& sub = subs_[node];
    if (sub.connection) {
      Append(sub.connection.get(), {sharded_ ? "SUNSUBSCRIBE" : "UNSUBSCRIBE", channel});
    }
  }

  size_t RoomCount() override {
    Reply r = Run("", {"DBSIZE"});
    return r->type == REDIS_REPLY_INTEGER ? static_cast<size_t>(r->integer) : 0;
  }

 private:
  struct Sub {
    Connection connection;
    int64_t retryAtMs = 0;
  };

  // How long Redis keeps the room's keys: past the room's deadline, as long as an ended room.
  int64_t KeepMs(const Room& room) const {
    const int64_t now = NowMs();
    if (!room.endReason.empty()) return expiry_.endedMs;
    // A seat away does not shorten it: the relays that serve the room end it after the grace.
    const int64_t deadline = DeadlineMs(room, expiry_.maxMs, expiry_);
    return std::max<int64_t>(deadline - now, 0) + expiry_.endedMs;
  }

  // The node of each slot, from the cluster; a single server holds them all.
  void LoadSlots() {
    Reply r = Command(commands_[first_].get(), {"CLUSTER", "SLOTS"});
    std::lock_guard<std::mutex> lock(mutex_);
    slots_.assign(16384, first_);
    if (!r || r->type != REDIS_REPLY_ARRAY) return;
    for (size_t i = 0; i < r->elements; ++i) {
      const redisReply* range = r->element[i];
      if (range->type != REDIS_REPLY_ARRAY || range->elements < 3) continue;
      const redisReply* master = range->element[2];
      if (master->type != REDIS_REPLY_ARRAY || master->elements < 2) continue;
      const std::string node =
          Text(master->element[0]) + ":" + std::to_string(master->element[1]->integer);
      for (long long slot = range->element[0]->integer;
           slot <= range->element[1]->integer && slot < 16384; ++slot) {
        slots_[static_cast<size_t>(slot)] = node;
      }
    }
  }

  std::string NodeOf(const std::string& code) const {
    return code.empty() ? first_ : slots_[Slot(code)];
  }

  // A command on the node of the room's slot, following the cluster's redirections and
  // reconnecting once; throws StoreError when Redis does not answer.
  Reply Run(const std::string& code, const std::vector<std::string>& args) {
    std::string node;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      node = NodeOf(code);
    }
    for (int attempt = 0; attempt < 4; ++attempt) {
      Connection& c = commands_[node];
      if (!c) c = Connect(node);
      Reply r = c ? Command(c.get(), args) : nullptr;
      if (!r) {
        c.reset();
        if (attempt == 0) continue;
        Availability(false, commandsUp_);
        throw StoreError("Redis at " + node + " does not answer");
      }
      if (r->type == REDIS_REPLY_ERROR && Text(r.get()).rfind("MOVED ", 0) == 0) {
        const std::string moved = Text(r.get());
        node = moved.substr(moved.rfind(' ') + 1);
        LoadSlots();
        continue;
      }
      if (r->type == REDIS_REPLY_ERROR) throw StoreError("Redis: " + Text(r.get()));
      Availability(true, commandsUp_);
      return r;
    }
    throw StoreError("Redis: too many redirections");
  }

  // Each thread tells its own changes; the hub keeps the last.
  void Availability(bool up, bool& seen) {
    if (up == seen) return;
    seen = up;
    post_([this, up] {
      if (availability) availability(up);
    });
  }

  void Wake() {
    const char byte = 1;
    if (write(wake_[1], &byte, 1) < 0) return;
  }

  // The subscriber thread: every node's subscriptions, each event posted to the relay.
  void Listen() {
    std::vector<pollfd> fds;
    while (true) {
      std::vector<std::string> nodes;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        Reconnect();
        fds.assign(1, pollfd{wake_[0], POLLIN, 0});
        for (auto& [node, sub] : subs_) {
          if (!sub.connection) continue;
          fds.push_back(pollfd{sub.connection->fd, POLLIN, 0});
          nodes.push_back(node);
        }
      }
      poll(fds.data(), fds.size(), 100);
      if (fds[0].revents & POLLIN) {
        char drain[64];
        if (read(wake_[0], drain, sizeof drain) < 0) continue;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      for (size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        Sub& sub = subs_[nodes[i - 1]];
        if (!sub.connection) continue;
        if (redisBufferRead(sub.connection.get()) != REDIS_OK) {
          std::fprintf(stderr, "korvane-relay: lost Redis at %s\n", nodes[i - 1].c_str());
          sub.connection.reset();
          sub.retryAtMs = NowMs() + 200;
          Availability(false, subscriberUp_);
          continue;
        }
        void* raw = nullptr;
        while (redisReaderGetReply(sub.connection->reader, &raw) == REDIS_OK && raw != nullptr) {
          Received(Reply(static_cast<redisReply*>(raw)));
          raw = nullptr;
        }
      }
    }
  }

  // Called with the mutex held: nodes not connected are tried again, and their rooms'
  // subscriptions made anew.
  void Reconnect() {
    for (const auto& [node, channels] : wanted_) {
      Sub& sub = subs_[node];
      if (sub.connection || NowMs() < sub.retryAtMs) continue;
      sub.connection = Connect(node);
      if (!sub.connection) {
        sub.retryAtMs = NowMs() + 200;
        continue;
      }
      for (const std::string& channel : channels) {
        Append(sub.connection.get(), {sharded_ ? "SSUBSCRIBE" : "SUBSCRIBE", channel});
      }
      if (!subscriberUp_) std::fprintf(stderr, "korvane-relay: Redis at %s again\n", node.c_str());
      Availability(true, subscriberUp_);
    }
  }

  void Received(Reply reply) {
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements < 3) return;
    const std::string kind = Text(reply->element[0]);
    const std::string channel = Text(reply->element[1]);
    if (kind == "ssubscribe" || kind == "subscribe") {
      confirmed_.insert(channel);
      confirm_.notify_all();
      return;
    }
    if (kind != "smessage" && kind != "message") return;
    const size_t open = channel.find('{');
    const size_t close = channel.find('}');
    if (open == std::string::npos || close == std::string::npos) return;
    const std::string code = channel.substr(open + 1, close - open - 1);
    std::optional<online::RelayMessage> event = online::ParseRelay(Text(reply->element[2]));
    if (!event || !std::holds_alternative<online::Event>(*event)) return;
    post_([this, code, e = std::get<online::Event>(*event)] {
      if (deliver) deliver(code, e);
    });
  }

  Expiry expiry_;
  std::function<void(std::function<void()>)> post_;
  std::string first_;
  bool sharded_ = false;
  bool commandsUp_ = true;    // the relay's thread's view
  bool subscriberUp_ = true;  // the subscriber thread's
  std::map<std::string, Connection> commands_;  // the relay's thread only
  std::mutex mutex_;  // what both threads use, below
  std::vector<std::string> slots_;
  std::map<std::string, std::set<std::string>> wanted_;  // node: channels
  std::map<std::string, Sub> subs_;
  std::set<std::string> confirmed_;
  std::condition_variable confirm_;
  bool stopping_ = false;
  int wake_[2] = {-1, -1};
  std::thread subscriber_;
};

}  // namespace

std::unique_ptr<Store> MakeRedisStore(const std::string& url, const Expiry& expiry,
                                      std::function<void(std::function<void()>)> post) {
  return std::make_unique<RedisStore>(url, expiry, std::move(post));
}

}  // namespace relay
