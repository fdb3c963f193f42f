// SPDX-License-Identifier: MIT
#pragma once
// The data package the program opened at start-up, which every picture and sound is read from.
#include "package/package.h"

// The program's own record (MakeProgramPackage), or one that a test or a benchmark lends.
extern Package* programPackage;

// An empty record as the program's own package, in programPackage; false when no memory is left.
[[nodiscard]] bool MakeProgramPackage();
// Closes the program's package and frees its own record; nothing when none is open.
void ReleasePackage();
