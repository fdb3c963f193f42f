// SPDX-License-Identifier: MIT
// Picture loading through the package: the input is one JPEG or PNG entry, loaded as a colour
// picture and as a mask at requested sizes picked by the input's length, the colour one then
// converted to the display's pixels (dithered or not, 5-6-5 or 5-5-5). A load either gives
// buffers of exactly the requested size or none at all.
#include <cstddef>

#include "fuzz_support.h"
#include "package/package.h"
#include "platform/display.h"
#include "render/decoded_image.h"

namespace {

struct Size {
  uint16_t width, height;
};

// The frame, the sizes the game draws at (a mark, a button row), odd and tiny ones, one that
// enlarges, and a zero size that must give nothing.
constexpr Size kSizes[] = {{240, 320}, {62, 62}, {17, 5}, {1, 1}, {3, 200}, {480, 2}, {0, 9}};
constexpr size_t kSizeCount = sizeof kSizes / sizeof kSizes[0];

Package package;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenPackageAt(&package, fuzz::WriteOneEntryPackage("Picture.jpg", data, size));
  FUZZ_CHECK(package.entryCount == 1);

  const Size colourSize = kSizes[size % kSizeCount];
  const Size maskSize = kSizes[(size / kSizeCount) % kSizeCount];
  const int32_t formatFlags = (size & 1) != 0 ? int32_t{platform::kFormat565} : 0;
  const uint8_t dither = (size & 2) != 0 ? 1 : 0;

  {
    render::DecodedImage colour;
    render::LoadImage(&colour, nullptr, &package, "picture.JPG", colourSize.width,
                      colourSize.height, formatFlags, dither, 24, 0);
    FUZZ_CHECK(colour.alphaBytes == nullptr && colour.pixels16 == nullptr);
    FUZZ_CHECK(colour.width == colourSize.width && colour.height == colourSize.height);
    if (colourSize.width == 0 || colourSize.height == 0) FUZZ_CHECK(colour.pixels24 == nullptr);
    const bool decoded = colour.pixels24 != nullptr;
    uint16_t* pixels = colour.DisplayPixels();
    FUZZ_CHECK((pixels != nullptr) == decoded);
    if (pixels != nullptr) FUZZ_CHECK(colour.bitsPerPixel == 16 && colour.pixels24 == nullptr);
  }
  {
    render::DecodedImage mask;
    render::LoadImage(&mask, nullptr, &package, "Picture.jpg", maskSize.width, maskSize.height,
                      formatFlags, 0, 24, 1);
    FUZZ_CHECK(mask.pixels24 == nullptr && mask.pixels16 == nullptr);
    if (maskSize.width == 0 || maskSize.height == 0) FUZZ_CHECK(mask.alphaBytes == nullptr);
    FUZZ_CHECK(mask.DisplayPixels() == nullptr);
  }
  ClosePackage(&package);
  return 0;
}
