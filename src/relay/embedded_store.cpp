// SPDX-License-Identifier: MIT
// The rooms in the relay's own memory: one process serves a household or a small host.
#include <unordered_map>
#include <unordered_set>

#include "relay/store.h"

namespace relay {

namespace {

class EmbeddedStore : public Store {
 public:
  explicit EmbeddedStore(const Expiry& expiry) : expiry_(expiry) {}

  bool Create(const Room& room) override {
    Forget();
    return rooms_.emplace(room.code, room).second;
  }

  std::optional<Room> Load(const std::string& code) override {
    const auto found = rooms_.find(code);
    if (found == rooms_.end() || Expired(found->second)) return std::nullopt;
    return found->second;
  }

  bool Save(const Room& room, uint64_t expected,
            const std::vector<online::Event>& events) override {
    const auto found = rooms_.find(room.code);
    if (found == rooms_.end() || found->second.version != expected) return false;
    found->second = room;
    if (subscribed_.count(room.code) != 0 && deliver) {
      for (const online::Event& event : events) deliver(room.code, event);
    }
    return true;
  }

  void Subscribe(const std::string& code) override { subscribed_.insert(code); }
  void Unsubscribe(const std::string& code) override { subscribed_.erase(code); }

  size_t RoomCount() override {
    Forget();
    return rooms_.size();
  }

 private:
  // As Redis would expire the room's keys: ended rooms after a while, and any room past the
  // longest a room may live, whether or not a relay swept it.
  bool Expired(const Room& room) const {
    const int64_t now = NowMs();
    if (!room.endReason.empty()) return now - room.activeMs > expiry_.endedMs;
    return now - room.createdMs > expiry_.maxMs + expiry_.endedMs;
  }

  // At most once a second, so that a busy relay does not walk every room on every new one.
  void Forget() {
    const int64_t now = NowMs();
    if (now - lastForget_ < 1000) return;
    lastForget_ = now;
    std::erase_if(rooms_, [&](const auto& entry) { return Expired(entry.second); });
  }

  Expiry expiry_;
  std::unordered_map<std::string, Room> rooms_;
  std::unordered_set<std::string> subscribed_;
  int64_t lastForget_ = 0;
};

}  // namespace

std::unique_ptr<Store> MakeEmbeddedStore(const Expiry& expiry) {
  return std::make_unique<EmbeddedStore>(expiry);
}

}  // namespace relay
