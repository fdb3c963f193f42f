// SPDX-License-Identifier: MIT
#include <filesystem>
#include <system_error>

#include "platform/program.h"

namespace platform {

std::string ProgramPath() {
  std::error_code error;
  // Resolved, so that a link to the game finds the folders beside the game itself.
  std::filesystem::path path = std::filesystem::canonical("/proc/self/exe", error);
  if (error) return {};
  return path.string();
}

}  // namespace platform
