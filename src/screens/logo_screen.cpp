// SPDX-License-Identifier: MIT
#include "screens/logo_screen.h"

#include <algorithm>

#include "package/program_package.h"
#include "render/back_buffer.h"
#include "render/render_context.h"
#include "screens/package_entries.h"
#include "screens/scene_assets.h"

namespace screens {

// Shows two logos and fades them in, with pictures, sprites and fade level held in logoState.
// ShowLogos decodes on first use and draws, FadeLogosStep then lowers the fade and redraws until
// it returns true, and ReleaseLogos frees what was kept.
LogoState logoState;

namespace {

// Evaluated at compile time, so a name that is not in the table stops the build instead of giving
// a null pointer at run time.
constexpr uint16_t kLogoOneWidth = FindPackageEntry("Fernhollow.png")->width;
constexpr uint16_t kLogoOneHeight = FindPackageEntry("Fernhollow.png")->height;
constexpr uint16_t kLogoTwoWidth = FindPackageEntry("Orrinworks.png")->width;
constexpr uint16_t kLogoTwoHeight = FindPackageEntry("Orrinworks.png")->height;
constexpr int32_t kLogoTwoX = 16;

uint8_t DrawnFade() { return static_cast<uint8_t>(logoState.logoFade & 0xFF); }

// Makes the picture and its sprite on first use; false when the picture cannot be had.
bool PrepareLogo(platform::DeviceContext dc, const char* name, uint16_t width, uint16_t height,
                 DecodedImagePtr& image, SpritePtr& sprite) {
  if (image == nullptr) {
    image = LoadPicture(dc, name, width, height, 0);
    if (image == nullptr) return false;
  }
  // A picture kept without pixels fails here on later calls too, without being decoded again.
  if (image->DisplayPixels() == nullptr) return false;
  if (sprite == nullptr) sprite = MakeWholeSprite(image.get(), nullptr);
  return sprite != nullptr;
}

// The sprite goes before the picture it reads.
void DeleteLogo(DecodedImagePtr& image, SpritePtr& sprite) {
  sprite.reset();
  image.reset();
}

}  // namespace

void ShowLogos(platform::DeviceContext deviceContext) {
  LogoState& s = logoState;
  std::fill(std::begin(render::BackBuffer), std::end(render::BackBuffer), uint16_t{0});
  if (programPackage == nullptr) return;
  if (!PrepareLogo(deviceContext, "Fernhollow.png", kLogoOneWidth, kLogoOneHeight, s.logoOneImage,
                   s.logoOne)) {
    return;
  }
  // The pair is centred vertically as one block.
  const int32_t y0 = static_cast<int32_t>(
      static_cast<uint32_t>(DisplayHeight() - (kLogoOneHeight + kLogoTwoHeight)) >> 1);
  // On a display 320 high the block of 84 + 79 leaves 157, so the first logo starts at 78 and the
  // second at 162.
  s.logoOne->Draw(0, y0, DrawnFade());
  if (!PrepareLogo(deviceContext, "Orrinworks.png", kLogoTwoWidth, kLogoTwoHeight, s.logoTwoImage,
                   s.logoTwo)) {
    return;
  }
  s.logoTwo->Draw(kLogoTwoX, y0 + kLogoOneHeight, DrawnFade());
  render::PresentChanges();
}

bool FadeLogosStep() {
  LogoState& s = logoState;
  if (s.logoOne == nullptr) return true;
  bool faded = false;
  s.logoFade -= kLogoFadeStep;
  // The fade is unsigned and wraps below zero, which the signed comparison catches: 255 falls by
  // tens to 5, and the 26th step gives -5, set to 0.
  if (static_cast<int32_t>(s.logoFade) <= 0) {
    s.logoFade = 0;
    faded = true;
  }
  // Redraw is given no position, so ShowLogos has to have drawn the logo before.
  s.logoOne->Redraw(DrawnFade());
  if (s.logoTwo != nullptr) s.logoTwo->Redraw(DrawnFade());
  render::PresentChanges();
  return faded;
}

void ReleaseLogos() {
  DeleteLogo(logoState.logoOneImage, logoState.logoOne);
  DeleteLogo(logoState.logoTwoImage, logoState.logoTwo);
}

}  // namespace screens
