// SPDX-License-Identifier: MIT
#include <malloc.h>

#include "platform/heap_in_use.h"

namespace platform {

// The C runtime's heap, block by block; Windows keeps no running count of it.
size_t HeapInUse() {
  _HEAPINFO entry{};
  size_t used = 0;
  while (_heapwalk(&entry) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY) used += entry._size;
  }
  return used;
}

}  // namespace platform
