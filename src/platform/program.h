// SPDX-License-Identifier: MIT
#pragma once
// The program role: where the executable lives, the build of the platform it runs on, and the
// resources compiled into it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The executable's own path (from /proc/self/exe, or the module's file name on Windows, with
// forward slashes); empty when it cannot be told.
std::string ProgramPath();
// The folder of the executable, with a trailing '/'; empty when it cannot be told.
std::string ProgramFolder();

// A windowed program started from a console writes its lines to that console and reads its
// input there, where no file or pipe was given for them (Windows, where the game is a windowed
// program so that no console of its own opens with it); nothing on other systems.
void UseParentConsole();

// The embedded WAVE resource with this id, or {nullptr, 0} when there is none.
struct Resource {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
};
Resource FindWaveResource(uint32_t id);

// The platform's build number (older builds below 11171 may need dithered pictures).
uint32_t PlatformBuildNumber();
void SetPlatformBuildNumber(uint32_t build);

}  // namespace platform
