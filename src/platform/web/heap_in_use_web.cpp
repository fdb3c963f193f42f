// SPDX-License-Identifier: MIT
#include <malloc.h>

#include "platform/heap_in_use.h"

namespace platform {

// The browser's allocator has only the older counts, which are wide enough for its heap.
size_t HeapInUse() { return static_cast<size_t>(mallinfo().uordblks); }

}  // namespace platform
