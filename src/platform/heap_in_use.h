// SPDX-License-Identifier: MIT
#pragma once
// The bytes of heap the program holds now, so that a long run can show that it holds no more
// than it did earlier.
#include <cstddef>

namespace platform {

size_t HeapInUse();

}  // namespace platform
