// SPDX-License-Identifier: MIT
#pragma once
// The picture helpers every screen builds its pictures with: a picture of the package decoded
// for the display, and a sprite over a whole picture.
#include <cstdint>

#include "platform/window.h"
#include "render/button.h"
#include "render/decoded_image.h"
#include "render/sprite.h"

namespace screens {

using render::AnimatedSprite;
using render::AnimatedSpritePtr;
using render::Button;
using render::ButtonPtr;
using render::DecodedImage;
using render::DecodedImagePtr;
using render::Sprite;
using render::SpritePtr;

// A new picture of the package at this size, colour (maskOnly 0) or mask (1), dithered when the
// display asks for it; empty only when no memory is left. Success shows in its buffers.
[[nodiscard]] DecodedImagePtr LoadPicture(platform::DeviceContext deviceContext, const char* name,
                                          uint16_t width, uint16_t height, uint8_t maskOnly);
// The display's reported size, which every full-screen picture is decoded at.
uint16_t DisplayWidth();
uint16_t DisplayHeight();
// A plain sprite over the whole of image, through mask (or black as transparent).
[[nodiscard]] SpritePtr MakeWholeSprite(DecodedImage* image, DecodedImage* mask);

}  // namespace screens
