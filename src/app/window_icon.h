// SPDX-License-Identifier: MIT
#pragma once
// The window's icon as PNG bytes, compiled into the program at build time.
#include <cstddef>
#include <cstdint>

extern const uint8_t kWindowIconPng[];
extern const size_t kWindowIconPngSize;
