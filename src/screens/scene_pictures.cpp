// SPDX-License-Identifier: MIT
#include "screens/scene_pictures.h"

#include "package/program_package.h"
#include "platform/make_or_null.h"
#include "render/back_buffer.h"
#include "render/render_context.h"

namespace screens {

// The display size is narrowed to the 16 bits that sprites and pictures take; a value above 65535
// would wrap.
uint16_t DisplayWidth() { return static_cast<uint16_t>(render::keptDisplayProperties.width); }
uint16_t DisplayHeight() { return static_cast<uint16_t>(render::keptDisplayProperties.height); }

// The outcome of LoadImage is not checked here, so a picture that failed to decode still comes
// back as an object. Callers must test DisplayPixels, or AlphaBytes for a mask, besides null.
DecodedImagePtr LoadPicture(platform::DeviceContext deviceContext, const char* name, uint16_t width,
                            uint16_t height, uint8_t maskOnly) {
  auto image = platform::MakeOrNull<DecodedImage>();
  if (image == nullptr) return nullptr;
  render::LoadImage(image.get(), deviceContext, programPackage, name, width, height,
                    static_cast<int32_t>(render::keptDisplayProperties.formatFlags),
                    render::LowColourDisplay, 24, maskOnly);
  return image;
}

// The image must not be null, because its size is read here; the mask may be.
SpritePtr MakeWholeSprite(DecodedImage* image, DecodedImage* mask) {
  return render::MakeSprite(image, mask, render::BackBuffer, render::DirtyMap, DisplayWidth(),
                            DisplayHeight(), 0, 0, image->Width(), image->Height(), image->Width(),
                            render::kSameAsSource, render::kSameAsSource);
}

}  // namespace screens
