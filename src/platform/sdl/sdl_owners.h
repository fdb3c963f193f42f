// SPDX-License-Identifier: MIT
#pragma once
// The SDL objects the window and its display own, each destroyed through SDL with its owner.
#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

struct SdlDestroyer {
  void operator()(SDL_Window* window) const;
  void operator()(SDL_Renderer* renderer) const;
  void operator()(SDL_Texture* texture) const;
};

using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlDestroyer>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlDestroyer>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlDestroyer>;

}  // namespace platform::sdl
