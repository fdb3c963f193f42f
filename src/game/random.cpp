// SPDX-License-Identifier: MIT
#include "game/random.h"

namespace game {

constinit RandomState randomState = SeededRandomState(1);

}  // namespace game
