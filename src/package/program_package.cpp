// SPDX-License-Identifier: MIT
#include "package/program_package.h"

// Owns the program's one package; ReleasePackage closes it before deleting the record, then nulls
// the pointer so a repeat does nothing.
Package* programPackage = nullptr;

void ReleasePackage() {
  if (programPackage == nullptr) return;
  ClosePackage(programPackage);
  delete programPackage;
  programPackage = nullptr;
}
