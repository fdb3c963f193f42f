// SPDX-License-Identifier: MIT
#pragma once
// The data package the program opened at start-up, which every picture and sound is read from.
#include "package/package.h"

extern Package* programPackage;

// Closes and frees the program's package; nothing when none is open.
void ReleasePackage();
