// SPDX-License-Identifier: MIT
#pragma once
// What the relay does with a game's messages, apart from the network: seats, the rules, the
// room's versions, the limits against abuse, and the sweep that ends rooms whose time is up.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "online/protocol.h"
#include "relay/store.h"

namespace relay {

struct Limits {
  int64_t graceMs = 60 * 1000;
  size_t maxConnections = 30000;
  size_t maxRooms = 20000;
  // Per connection: a burst of this many messages, refilled at this many a second.
  double messageBurst = 20;
  double messagesPerSecond = 10;
  // Per address, each minute.
  int roomsPerMinute = 20;
  int codesPerMinute = 30;
};

// One game's connection, as the network side gives it to the hub.
class Peer {
 public:
  virtual ~Peer() = default;
  virtual void Send(const std::string& text) = 0;
  // Closes once what was sent has gone.
  virtual void Close() = 0;

  std::string id;       // which connection holds a seat (Room::holders)
  std::string address;  // only for the per-address counters
  std::string code;     // the room, once seated
  int seat = 0;
  uint64_t sent = 0;  // the last event version sent, so that none goes twice
  double tokens = 0;
  int64_t tokensAtMs = 0;
  bool closing = false;
};

struct Counters {
  std::atomic<uint64_t> moves{0};
  std::atomic<uint64_t> refusals{0};
  std::atomic<uint64_t> roomsMade{0};
  std::atomic<uint64_t> errors{0};
  std::atomic<uint64_t> storeCalls{0};
  std::atomic<uint64_t> storeMicros{0};
};

class Hub {
 public:
  Hub(Store& store, const Limits& limits, const Expiry& expiry);

  // A new connection: false (after telling it) when the relay serves all it can.
  bool Opened(Peer& peer);
  void Received(Peer& peer, std::string_view text);
  void Closed(Peer& peer);
  // Ends rooms whose seat was away past the grace time or whose time is up.
  void Sweep();
  // The relay is stopping: every game is told to go elsewhere.
  void Drain();

  size_t Connections() const { return peers_.size(); }
  size_t Rooms() { return store_.RoomCount(); }
  bool StoreUp() const { return storeUp_; }
  const Counters& counters() const { return counters_; }

 private:
  void Deliver(const std::string& code, const online::Event& event);
  void StoreAvailability(bool up);
  void Handle(Peer& peer, const online::ClientMessage& message);
  void Create(Peer& peer);
  void Join(Peer& peer, const std::string& code);
  void Resume(Peer& peer, const online::ClientMessage& message);
  void Play(Peer& peer, const online::ClientMessage& message);
  void Leave(Peer& peer);
  void Sync(Peer& peer);
  void Seat(Peer& peer, const Room& room, int seat);
  void Unseat(Peer& peer);
  // Changes the stored room with compare and set; its events then reach both seats.
  bool Commit(Room& room, uint64_t expected, std::vector<online::Event> events);
  std::optional<Room> Load(const std::string& code);
  void Fail(Peer& peer, const std::string& code, const std::string& reason);
  bool WithinRate(Peer& peer);
  bool CountAddress(std::map<std::string, int>& counts, const Peer& peer, int limit);
  void SendState(Peer& peer, const Room& room);
  // The events after version, or the state when they are no longer kept.
  void SendMissed(Peer& peer, const Room& room, uint64_t version);

  Store& store_;
  Limits limits_;
  Expiry expiry_;
  Counters counters_;
  std::unordered_set<Peer*> peers_;
  std::unordered_map<std::string, std::vector<Peer*>> seated_;  // room code: its local seats
  // The rooms this relay has served: when each must be looked at again at the latest.
  std::unordered_map<std::string, int64_t> deadlines_;
  std::map<std::string, int> roomsMade_;   // address: rooms made this minute
  std::map<std::string, int> codesTried_;  // address: joins and resumes this minute
  int64_t minuteStartMs_ = 0;
  bool storeUp_ = true;
  bool draining_ = false;
};

}  // namespace relay
