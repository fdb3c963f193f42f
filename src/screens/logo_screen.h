// SPDX-License-Identifier: MIT
#pragma once
// The two logos that fade in together on a black screen over the intro tune.
#include <cstdint>

#include "platform/window.h"
#include "render/decoded_image.h"
#include "render/sprite.h"

namespace screens {

constexpr uint32_t kLogoFadeStart = 255;
constexpr int32_t kLogoFadeStep = 10;

struct LogoState {
  uint32_t logoFade = kLogoFadeStart;  // compared as signed; its low 8 bits are drawn
  render::DecodedImagePtr logoOneImage;
  render::SpritePtr logoOne;
  render::DecodedImagePtr logoTwoImage;
  render::SpritePtr logoTwo;
};

extern LogoState logoState;

// Clears the frame to black, draws both logos with the current fade and presents the change.
// The pictures are decoded at the first call and kept until ReleaseLogos.
void ShowLogos(platform::DeviceContext deviceContext);
// One tick of the fade: true when the logos have reached full strength (or there is no
// first logo to fade, which counts as faded so that the wait still begins).
bool FadeLogosStep();
// Deletes both logos and their pictures; their pixels stay in the frame.
void ReleaseLogos();

}  // namespace screens
