// SPDX-License-Identifier: MIT
#include "platform/sdl/video_driver.h"

#include <SDL.h>
#include <sys/stat.h>

namespace platform::sdl {

namespace {

bool Named(const char* value) { return value != nullptr && value[0] != '\0'; }

bool IsSocket(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

bool HasWaylandSocket(const char* waylandSocket, const char* waylandDisplay,
                      const char* runtimeDir) {
  if (Named(waylandSocket)) return true;  // handed over already connected
  if (!Named(waylandDisplay)) return false;
  if (waylandDisplay[0] == '/') return IsSocket(waylandDisplay);
  // libwayland refuses a runtime folder that is not an absolute path, with a line of its own.
  if (!Named(runtimeDir) || runtimeDir[0] != '/') return false;
  return IsSocket(std::string(runtimeDir) + "/" + waylandDisplay);
}

}  // namespace

std::string ChosenVideoDrivers(const char* asked, const char* waylandSocket,
                               const char* waylandDisplay, const char* runtimeDir) {
  if (Named(asked)) return {};
  return HasWaylandSocket(waylandSocket, waylandDisplay, runtimeDir) ? "x11,wayland" : "x11";
}

bool RefusedVideoDriver(const char* current, const char* asked) {
  if (current == nullptr) return false;
  if (SDL_strcasecmp(current, "offscreen") != 0 && SDL_strcasecmp(current, "dummy") != 0) {
    return false;
  }
  // SDL_VIDEODRIVER may list several drivers, separated by commas.
  const std::string list = asked != nullptr ? asked : "";
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (SDL_strcasecmp(list.substr(start, end - start).c_str(), current) == 0) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace platform::sdl
