// SPDX-License-Identifier: MIT
// The window's icon, decoded from the PNG it was given.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <png.h>

#include <vector>

namespace platform::sdl {

void SdlWindow::SetIcon() {
  if (options_.iconPng == nullptr || options_.iconPngSize == 0) return;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, options_.iconPng, options_.iconPngSize) == 0) return;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
      static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)), SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window_.get(), surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
}

}  // namespace platform::sdl
