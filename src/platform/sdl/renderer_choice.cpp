// SPDX-License-Identifier: MIT
#include "platform/sdl/renderer_choice.h"

#include <SDL.h>

#include <cstring>
#include <initializer_list>

namespace platform::sdl {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, the name of what rasterises

bool IsNamed(SDL_Renderer* renderer, const char* prefix) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr &&
         std::strncmp(info.name, prefix, std::strlen(prefix)) == 0;
}

// The renderer's GL context is current once it is made, so its strings can be asked for.
bool RasterisesInSoftware(SDL_Renderer* renderer) {
  if (!IsNamed(renderer, "opengl")) return false;  // "opengl" and "opengles2"
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (name == nullptr) return false;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (std::strstr(name, software) != nullptr) return true;
  }
  return false;
}

}  // namespace

SDL_Renderer* MakeRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (renderer != nullptr && (chosen || !RasterisesInSoftware(renderer))) return renderer;
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  // The window's memory itself, not a GL texture standing in for it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

bool KeepsPictureBetweenPresents(SDL_Renderer* renderer) {
  return renderer != nullptr && IsNamed(renderer, "software");
}

}  // namespace platform::sdl
