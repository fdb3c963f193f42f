// SPDX-License-Identifier: MIT
#include "game/shell_calls.h"

namespace game {
namespace {

constexpr uint32_t kNotStored = 2;  // the store's "file not found"

bool StartedAlready() { return true; }
void StayOpen() {}
uint32_t NothingStored(uint32_t*) { return kNotStored; }
uint32_t StoreNothing(uint32_t) { return 0; }

}  // namespace

ShellCalls NoShellCalls() { return {StartedAlready, StayOpen, NothingStored, StoreNothing}; }

ShellCalls shellCalls = NoShellCalls();

}  // namespace game
