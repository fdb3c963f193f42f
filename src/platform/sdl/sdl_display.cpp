// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_window.h"

namespace platform::sdl {
namespace {

// Puts changed rows of the 16-bit frame on the window by one of two routes: straight into the
// window's memory, or through a streaming texture. Open must succeed first, as it makes the
// texture and settles which route the renderer and the window's pixel format allow. ShowRows tries
// the direct route and falls back to the texture; both work from the widening tables and the
// frame's record of shown pixels. A direct draw leaves the texture stale and marks it in
// textureBehind_, which Render settles with a full upload before it copies.
constexpr int kRowBytes = kFrameWidth * 2;
static_assert(kFrameWidth % 8 == 0, "rows are compared in groups of eight pixels");

}  // namespace

bool SdlDisplay::Open() {
  if (texture_ != nullptr) return true;
  SDL_Renderer* renderer = window_.Renderer();
  if (renderer == nullptr) return false;
  keepsPicture_ = KeepsPictureBetweenPresents(renderer);
  // A software renderer copies a texture in the window's format without converting it; the
  // pixels are then widened here, to the very values SDL's own conversion would give.
  wide_ = keepsPicture_ && SDL_GetWindowPixelFormat(window_.Handle()) == SDL_PIXELFORMAT_RGB888;
  texture_.reset(SDL_CreateTexture(renderer,
                                   wide_ ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565,
                                   SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight));
  if (texture_ == nullptr) return false;
  if (wide_) MakeWidening();
  // Nearest sampling keeps frame pixels as hard squares when the renderer scales them; a linear
  // filter would blur them.
  SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
  SetOpen(true);
  Resume();
  ForgetShown();  // a new texture holds nothing of the frame
  textureBehind_ = false;
  return true;
}

bool SdlDisplay::ShowRows(Rows rows) {
  if (DrawRowsIntoWindow(rows)) return true;
  const bool shown = Upload(rows);
  PresentRows(rows);
  return shown;
}

bool SdlDisplay::DrawRowsIntoWindow(Rows rows) {
  // The group test below skips pixels that match the shown copy, which is right only once the
  // window has been given a frame.
  if (!keepsPicture_ || !wide_ || !AnyShown()) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window_.Handle());
  if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_RGB888) return false;
  // Laid out as the renderer lays it out, for the part of the window the screen really shows.
  const ShownSizes sizes = window_.Sizes();
  const FrameRect rect = LetterboxRect(std::min(surface->w, sizes.outputWidth),
                                       std::min(surface->h, sizes.outputHeight));
  // A 500 x 700 output gives a 480 x 640 rectangle and scale 2. A 200 x 300 one gives a shrunk 200
  // x 266, whose scale comes to 0, and is left to the renderer.
  const int scale = rect.w / kFrameWidth;
  if (scale < 1 || rect.w != scale * kFrameWidth || rect.h != scale * kFrameHeight) return false;
  // The renderer draws into the same memory; what it still has queued goes first.
  if (SDL_RenderFlush(window_.Renderer()) != 0) return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  // Within the band only the groups of eight pixels that changed are widened again (and noted
  // as shown): the window's memory still holds the rest.
  constexpr int kGroup = 8;
  const size_t groupBytes = static_cast<size_t>(kGroup * scale) * sizeof(uint32_t);
  for (int y = rows.first; y < rows.first + rows.count; ++y) {
    // The first output row of frame row y: with rect.y 30 and scale 2, row 5 starts at output row
    // 40. The pitch is in bytes and may exceed the visible width; a pixel takes 4 bytes.
    auto* top = static_cast<uint8_t*>(surface->pixels) +
                static_cast<size_t>(rect.y + y * scale) * surface->pitch + rect.x * 4;
    const size_t at = static_cast<size_t>(y) * kFrameWidth;
    for (int x = 0; x < kFrameWidth; x += kGroup) {
      const uint16_t* in = &Pixels()[at + x];
      uint16_t* onShow = &ShownPixels()[at + x];
      // Eight 16-bit pixels fill two 64-bit words. A width that was no multiple of eight would
      // make the last group run into the next row.
      uint64_t now[2], shown[2];
      std::memcpy(now, in, sizeof now);
      std::memcpy(shown, onShow, sizeof shown);
      if (now[0] == shown[0] && now[1] == shown[1]) continue;
      std::memcpy(onShow, now, sizeof now);
      auto* out = reinterpret_cast<uint32_t*>(top) + x * scale;
      const auto widen = [this](uint16_t p) {
        // Red is the top five bits, green the middle six, blue the low five: 0xF81F looks up 31, 0
        // and 31 and gives 0x00FF00FF.
        return widening_.red[p >> 11] | widening_.green[(p >> 5) & 63] | widening_.blue[p & 31];
      };
      if (scale == 2) {
        // The window's usual scale: both output rows written here, with no copy call a group.
        uint32_t* below = out + surface->pitch / 4;
        for (int i = 0; i < kGroup; ++i) {
          const uint32_t wide = widen(in[i]);
          out[2 * i] = out[2 * i + 1] = below[2 * i] = below[2 * i + 1] = wide;
        }
        continue;
      }
      for (int i = 0; i < kGroup; ++i) {
        const uint32_t wide = widen(in[i]);
        for (int k = 0; k < scale; ++k) out[i * scale + k] = wide;
      }
      // The group's first output row is finished, so the rows under it are copies: at scale 3, two
      // copies of 96 bytes.
      for (int k = 1; k < scale; ++k) std::memcpy(out + k * surface->pitch / 4, out, groupBytes);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const SDL_Rect band{rect.x, rect.y + rows.first * scale, rect.w, rows.count * scale};
  // Set before the send, whatever its result: the changed pixels are in the window's memory and
  // the shown copy, but not in the texture.
  textureBehind_ = true;
  // Not sent: the renderer redraws the band from the texture instead.
  if (SDL_UpdateWindowSurfaceRects(window_.Handle(), &band, 1) != 0) return false;
  ++presentCount_;
  return true;
}

void SdlDisplay::MakeWidening() {
  SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_RGB565);
  if (format == nullptr) {
    wide_ = false;
    return;
  }
  // Green needs all 64 values. Red and blue have 32 entries, so the upper half writes them again
  // with the same result: 40 fills green 40 and rewrites red and blue 8.
  for (uint32_t value = 0; value < 64; ++value) {
    Uint8 red = 0, green = 0, blue = 0;
    SDL_GetRGB((value & 31) << 11 | value << 5 | (value & 31), format, &red, &green, &blue);
    // Stored already shifted into place, so that widening a pixel is three lookups joined by OR.
    widening_.red[value & 31] = uint32_t{red} << 16;
    widening_.green[value] = uint32_t{green} << 8;
    widening_.blue[value & 31] = blue;
  }
  SDL_FreeFormat(format);
}

bool SdlDisplay::Upload(Rows rows) {
  const SDL_Rect band{0, rows.first, kFrameWidth, rows.count};
  const size_t at = static_cast<size_t>(rows.first) * kFrameWidth;
  if (!wide_) {
    if (SDL_UpdateTexture(texture_.get(), &band, &Pixels()[at], kRowBytes) != 0) return false;
  } else {
    void* texels = nullptr;
    int pitch = 0;
    // A locked texture is for writing and need not show its old contents, so every pixel of the
    // band is written.
    if (SDL_LockTexture(texture_.get(), &band, &texels, &pitch) != 0) return false;
    for (int y = 0; y < rows.count; ++y) {
      auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * pitch);
      const uint16_t* in = &Pixels()[at + static_cast<size_t>(y) * kFrameWidth];
      for (int x = 0; x < kFrameWidth; ++x) {
        const uint16_t p = in[x];
        out[x] = widening_.red[p >> 11] | widening_.green[(p >> 5) & 63] | widening_.blue[p & 31];
      }
    }
    SDL_UnlockTexture(texture_.get());
  }
  // Only what reached the texture counts as uploaded; a failed upload is tried again.
  MarkShown(rows);
  return true;
}

void SdlDisplay::PresentRows(Rows rows) {
  SDL_Renderer* renderer = window_.Renderer();
  // A renderer that may lose its picture after a present needs the whole frame and bars drawn
  // again, not just the band.
  if (!keepsPicture_ || renderer == nullptr) {
    Present();
    return;
  }
  const ShownSizes sizes = window_.Sizes();
  const FrameRect rect = LetterboxRect(sizes.outputWidth, sizes.outputHeight);
  const SDL_Rect source{0, rows.first, kFrameWidth, rows.count};
  // The height is the difference of two rounded edges, so that neighbouring bands meet without a
  // gap when the frame is shrunk. With rect.h 266, rows 3 and 4 run from 2 to 4, and the band from
  // row 5 starts at 4.
  const SDL_Rect target{rect.x, rect.y + rows.first * rect.h / kFrameHeight, rect.w,
                        (rows.first + rows.count) * rect.h / kFrameHeight -
                            rows.first * rect.h / kFrameHeight};
  SDL_RenderCopy(renderer, texture_.get(), &source, &target);
  SDL_RenderPresent(renderer);
  ++presentCount_;
}

bool SdlDisplay::Render() {
  SDL_Renderer* renderer = window_.Renderer();
  if (texture_ == nullptr || renderer == nullptr) return false;
  if (textureBehind_) {
    // The mark stays when the upload fails, so the next Render tries again.
    textureBehind_ = !Upload({0, kFrameHeight});
  }
  const ShownSizes sizes = window_.Sizes();
  const FrameRect rect = LetterboxRect(sizes.outputWidth, sizes.outputHeight);
  const SDL_Rect target{rect.x, rect.y, rect.w, rect.h};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture_.get(), nullptr, &target);
  return true;
}

void SdlDisplay::Present() {
  if (!Render()) return;
  SDL_RenderPresent(window_.Renderer());
  ++presentCount_;
}

void SdlDisplay::Close() {
  texture_.reset();
  SetOpen(false);
}

int SdlDisplay::Scale() const {
  const ShownSizes sizes = window_.Sizes();
  if (sizes.outputWidth <= 0 || sizes.outputHeight <= 0) return 1;
  // A shrunk frame divides to 0 here and is reported as 1.
  return std::max(1, LetterboxRect(sizes.outputWidth, sizes.outputHeight).w / kFrameWidth);
}

bool SdlDisplay::WritePng(const std::string& path, int scale) const {
  return WriteScreenshot(path, Pixels(), kFrameWidth, kFrameHeight, scale);
}

bool SdlDisplay::WritePng(const Folder& folder, const std::string& name, int scale) const {
  return WriteScreenshot(folder, name, Pixels(), kFrameWidth, kFrameHeight, scale);
}

}  // namespace platform::sdl
