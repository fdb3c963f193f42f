// SPDX-License-Identifier: MIT
#include "platform/stored_level.h"

#include "platform/settings_store.h"

namespace platform {

LevelRead KindOfLevelRead(uint32_t result) {
  switch (result) {
    case kSettingsOk:
      return LevelRead::kGood;
    case 1:  // the program's key did not exist before the read
    case kSettingsFileNotFound:
    case kSettingsInvalidData:
    case kSettingsMoreData:
      return LevelRead::kRepairable;
    // A code not listed above counts as unreadable, so an unfamiliar failure leaves the store
    // alone.
    default:
      return LevelRead::kUnreadable;
  }
}

int32_t LevelFromStored(uint32_t stored) { return static_cast<int32_t>(stored); }

// The stored number matters only after a good read: with 5 stored, 5 is refused and 6 accepted,
// while a repairable read accepts even 0.
bool MayStoreLevel(LevelRead now, int32_t stored, int32_t level) {
  switch (now) {
    case LevelRead::kGood:
      return level > stored;
    case LevelRead::kRepairable:
      return true;
    case LevelRead::kUnreadable:
      break;
  }
  return false;
}

}  // namespace platform
