// SPDX-License-Identifier: MIT
#include "package/program_package.h"

#include <memory>

#include "platform/make_or_null.h"

namespace {

std::unique_ptr<Package> ownPackage;

}  // namespace

Package* programPackage = nullptr;

bool MakeProgramPackage() {
  ownPackage = platform::MakeOrNull<Package>();
  // Null when the allocation failed, which is what the result reports.
  programPackage = ownPackage.get();
  return programPackage != nullptr;
}

void ReleasePackage() {
  if (programPackage == nullptr) return;
  // A lent record is closed too, but not freed, as ownPackage does not hold it.
  ClosePackage(programPackage);
  programPackage = nullptr;
  ownPackage.reset();
}
