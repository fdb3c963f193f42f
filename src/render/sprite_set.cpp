// SPDX-License-Identifier: MIT
#include "package/program_package.h"
#include "platform/make_or_null.h"
#include "render/back_buffer.h"
#include "render/button.h"
#include "render/render_context.h"

namespace render {

namespace {

// Decodes a set of named pictures, each with an optional mask, and builds an animated sprite and,
// if asked, a button for each. Load gives back null only when the allocation fails, so
// BuildSpriteSet also checks that the pixels or alpha bytes are there. The caller's arrays own the
// results, and each object gets plain pointers to those made before it, hence the order picture,
// mask, sprite, button. The result is 0 for success and 2 for every failure.
DecodedImagePtr Load(platform::DeviceContext deviceContext, const char* name,
                     const SpriteSetRow& row, uint8_t maskOnly) {
  auto image = platform::MakeOrNull<DecodedImage>();
  if (image == nullptr) return nullptr;
  LoadImage(image.get(), deviceContext, programPackage, name, row.imageWidth, row.imageHeight,
            static_cast<int32_t>(keptDisplayProperties.formatFlags), LowColourDisplay, 24,
            maskOnly);
  return image;
}

}  // namespace

int BuildSpriteSet(platform::DeviceContext deviceContext, uint16_t count, DecodedImagePtr* images,
                   DecodedImagePtr* masks, AnimatedSpritePtr* sprites, const char* const* names,
                   const char* const* maskNames, const SpriteSetRow* rows, ButtonPtr* buttons,
                   ButtonCallback onClick) {
  if (images == nullptr || sprites == nullptr || names == nullptr) return 2;
  // An empty set succeeds even without rows, as this comes before the check of rows; missing
  // images, sprites or names fail at any count.
  if (count == 0) return 0;
  // Without rows, or with mask names but nowhere to keep the masks, there is nothing to build.
  if (rows == nullptr || (maskNames != nullptr && masks == nullptr)) return 2;
  for (uint16_t i = 0; i < count; ++i) {
    const SpriteSetRow& row = rows[i];
    images[i] = Load(deviceContext, names[i], row, 0);
    // A failure stops at entry i and undoes nothing: if the third of five pictures fails, entries
    // 0 and 1 stay complete in the caller's arrays.
    if (images[i] == nullptr || images[i]->DisplayPixels() == nullptr) return 2;
    DecodedImage* mask = nullptr;
    if (maskNames != nullptr) {
      masks[i] = Load(deviceContext, maskNames[i], row, 1);
      if (masks[i] == nullptr || masks[i]->AlphaBytes() == nullptr) return 2;
      mask = masks[i].get();
    }
    sprites[i] =
        MakeAnimatedSprite(images[i].get(), mask, BackBuffer, DirtyMap,
                           static_cast<uint16_t>(keptDisplayProperties.width),
                           static_cast<uint16_t>(keptDisplayProperties.height), row.srcY, row.srcX,
                           row.frameWidth, row.frameHeight, row.imageWidth, row.frameCount);
    if (sprites[i] == nullptr) return 2;
    if (buttons != nullptr) {
      buttons[i] =
          platform::MakeOrNull<Button>(sprites[i].get(), nullptr, onClick, nullptr, nullptr);
      if (buttons[i] == nullptr) return 2;
    }
  }
  return 0;
}

}  // namespace render
