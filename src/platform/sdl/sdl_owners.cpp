// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_owners.h"

#include <SDL.h>

namespace platform::sdl {

// Hands SDL objects back to SDL for their unique_ptr owners, which never pass null.
void SdlDestroyer::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
// This also frees the renderer's textures, so their owners must let go first.
void SdlDestroyer::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void SdlDestroyer::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

}  // namespace platform::sdl
