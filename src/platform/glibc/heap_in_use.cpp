// SPDX-License-Identifier: MIT
#include "platform/heap_in_use.h"

#include <malloc.h>

// Present only in a program built with a sanitizer, whose allocator the C library's counts
// do not see.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace platform {

size_t HeapInUse() {
  if (__sanitizer_get_current_allocated_bytes != nullptr) {
    return __sanitizer_get_current_allocated_bytes();
  }
  return mallinfo2().uordblks;
}

}  // namespace platform
