// SPDX-License-Identifier: MIT
#pragma once
// A picture decoded from the package: 24-bit pixels until first use, then the display's 16-bit
// pixels; or, for a mask picture, one alpha byte a pixel.
#include <cstdint>
#include <memory>
#include <string>

#include "package/package.h"
#include "platform/image_decoder.h"
#include "platform/window.h"

namespace render {

struct DecodedImage {
  DecodedImage() = default;
  DecodedImage(const DecodedImage&) = delete;
  DecodedImage& operator=(const DecodedImage&) = delete;

  // The 16-bit pixels, converted (and dithered when asked) on the first call; nullptr for a
  // failed load or a mask.
  uint16_t* DisplayPixels();
  uint8_t Is565() const { return is565; }
  uint8_t* AlphaBytes() const { return alphaBytes.get(); }
  uint16_t Width() const { return width; }
  uint16_t Height() const { return height; }

  // Takes the converted pixels in place of the 24-bit ones.
  uint16_t* Adopt(std::unique_ptr<uint16_t[]> converted);

  uint8_t is565 = 0;
  uint8_t dither = 0;
  std::unique_ptr<uint8_t[]> pixels24;
  std::unique_ptr<uint16_t[]> pixels16;
  std::unique_ptr<uint8_t[]> alphaBytes;
  uint16_t height = 0;
  uint16_t width = 0;
  uint16_t bitsPerPixel = 0;
};

using DecodedImagePtr = std::unique_ptr<DecodedImage>;

extern Package* imagePackage;  // the package of the load in progress

// The last picture LoadImage could not make, for the line that names it when the game closes.
struct PictureFault {
  std::string name;
  bool missing = false;  // no such entry, rather than one that does not decode
  std::string refusal;   // the bound that refused it, if one did (image_decoder.h)
};
extern PictureFault lastPictureFault;

DecodedImage* LoadImage(DecodedImage* image, platform::DeviceContext deviceContext,
                        Package* package, const char* name, uint16_t width, uint16_t height,
                        int32_t formatFlags, uint8_t dither, uint16_t bitDepth, uint8_t maskOnly);
uint32_t ReadImageData(uint8_t* buffer, uint32_t capacity, uintptr_t userValue);
void ImageProgress(uintptr_t userValue);

}  // namespace render
