// SPDX-License-Identifier: MIT
#include "platform/program.h"

namespace platform {
namespace {

// A modern build: the display probe only dithers on builds before 11171.
uint32_t platformBuildNumber = 20000;

}  // namespace

std::string ProgramFolder() {
  std::string path = ProgramPath();
  size_t cut = path.rfind('/');
  if (cut == std::string::npos) return {};
  return path.substr(0, cut + 1);
}

uint32_t PlatformBuildNumber() { return platformBuildNumber; }
void SetPlatformBuildNumber(uint32_t build) { platformBuildNumber = build; }

}  // namespace platform
