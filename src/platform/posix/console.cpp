// SPDX-License-Identifier: MIT
#include "platform/program.h"

namespace platform {

// A POSIX program always has the standard streams its starter gave it.
void UseParentConsole() {}

}  // namespace platform
