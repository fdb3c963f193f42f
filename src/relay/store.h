// SPDX-License-Identifier: MIT
#pragma once
// Where rooms live: in the relay's own memory (embedded), or in Redis so that any number of
// relays serve the same rooms. The relay holds no room beyond what a request loads.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "relay/room.h"

namespace relay {

// The store cannot answer (Redis is gone): the request fails, the relay goes on.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};


class Store {
 public:
  virtual ~Store() = default;
  // False when the code is taken.
  virtual bool Create(const Room& room) = 0;
  virtual std::optional<Room> Load(const std::string& code) = 0;
  // Stores room if the stored one is still at version `expected` (compare and set), and then
  // publishes its new events to every relay's subscribers of the room; false when it was not.
  virtual bool Save(const Room& room, uint64_t expected,
                    const std::vector<online::Event>& events) = 0;
  // This relay hears the room's events (those it publishes too) from now on, or no longer;
  // throws StoreError when it cannot.
  virtual void Subscribe(const std::string& code) = 0;
  virtual void Unsubscribe(const std::string& code) = 0;
  // The rooms this store holds, for a store that sweeps them itself (embedded); with Redis
  // only the keys' expiry and the relays that serve a room sweep it.
  virtual size_t RoomCount() = 0;
  // Called for every event published to a room this relay subscribed to, on its own thread.
  std::function<void(const std::string& code, const online::Event&)> deliver;
  // Called when the store was lost or came back (true), on the relay's thread.
  std::function<void(bool up)> availability;
};

std::unique_ptr<Store> MakeEmbeddedStore(const Expiry& expiry);
// Redis at redis://HOST:PORT or unix:///PATH; throws StoreError when it cannot be reached.
// `post` runs work on the relay's thread, where the store's callbacks are made.
std::unique_ptr<Store> MakeRedisStore(const std::string& url, const Expiry& expiry,
                                      std::function<void(std::function<void()>)> post);

}  // namespace relay
