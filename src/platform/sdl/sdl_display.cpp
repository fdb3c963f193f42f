#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_window.h"

namespace platform::sdl {
namespace {

constexpr int kRowBytes = kFrameWidth * 2;

}  // namespace

bool SdlDisplay::Open() {
  if (texture_ != nullptr) return true;
  SDL_Renderer* renderer = window_.Renderer();
  if (renderer == nullptr) return false;
  texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                               kFrameWidth, kFrameHeight);
  if (texture_ == nullptr) return false;
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  suspended_ = false;
  return true;
}

DisplayProperties SdlDisplay::Properties() const {
  DisplayProperties properties;
  properties.width = kFrameWidth;
  properties.height = kFrameHeight;
  properties.xPitch = 2;
  properties.yPitch = kRowBytes;
  properties.bitsPerPixel = 16;
  properties.formatFlags = kFormat565;
  return properties;
}

uint16_t* SdlDisplay::BeginDraw() { return texture_ != nullptr ? pixels_.data() : nullptr; }

void SdlDisplay::EndDraw() {
  if (texture_ == nullptr) return;
  SDL_UpdateTexture(texture_, nullptr, pixels_.data(), kRowBytes);
  Present();
}

bool SdlDisplay::Render() {
  SDL_Renderer* renderer = window_.Renderer();
  if (texture_ == nullptr || renderer == nullptr) return false;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  const FrameRect rect = LetterboxRect(width, height);
  const SDL_Rect target{rect.x, rect.y, rect.w, rect.h};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture_, nullptr, &target);
  return true;
}

void SdlDisplay::Present() {
  if (!Render()) return;
  SDL_RenderPresent(window_.Renderer());
  ++presentCount_;
}

void SdlDisplay::Close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

int SdlDisplay::Scale() const {
  SDL_Renderer* renderer = window_.Renderer();
  int width = kFrameWidth, height = kFrameHeight;
  if (renderer != nullptr) SDL_GetRendererOutputSize(renderer, &width, &height);
  return std::max(1, LetterboxRect(width, height).w / kFrameWidth);
}

bool SdlDisplay::WritePng(const std::string& path, int scale) const {
  return WriteScreenshot(path, pixels_.data(), kFrameWidth, kFrameHeight, scale);
}

}  // namespace platform::sdl
