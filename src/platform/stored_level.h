// SPDX-License-Identifier: MIT
#pragma once
// The rules for the stored level that every settings store (files, the browser's storage, the
// registry) and the game share: which failed reads are repaired, how the 32 stored bits are a
// level, and that a write never lowers what another game has stored meanwhile.
#include <cstdint>

namespace platform {

enum class LevelRead {
  kGood,        // the value was read
  kRepairable,  // missing (or its key just made) or malformed: writing a level mends it
  kUnreadable,  // there but not readable (permissions, an I/O error): kept, never written over
};

// What a read's result code means: 0 good; 1 (the key was just created), not found, invalid
// data and more data (a value longer than 4 bytes) repairable; any other code unreadable.
LevelRead KindOfLevelRead(uint32_t result);

// The level a stored value stands for: its 32 bits as a signed number, unchecked, so that
// ffffffff is -1.
int32_t LevelFromStored(uint32_t stored);

// The never-lower rule: whether level may be written over what the store holds now (read
// under the store's lock just before the write). A good value is replaced only by a higher
// level; a missing or malformed one always; an unreadable one never.
bool MayStoreLevel(LevelRead now, int32_t stored, int32_t level);

}  // namespace platform
