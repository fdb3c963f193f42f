// SPDX-License-Identifier: MIT
#include "relay/store.h"

namespace relay {

std::unique_ptr<Store> MakeRedisStore(const std::string& url, const Expiry&,
                                      std::function<void(std::function<void()>)>) {
  throw StoreError("--redis " + url + ": this relay was built without Redis");
}

}  // namespace relay
