// SPDX-License-Identifier: MIT
#include "render_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "package/program_package.h"
#include "pkg/package_writer.h"
#include "platform/display.h"
#include "render/render_context.h"

namespace render_test {

// Puts the shared render state into a known condition before each test, and builds the pictures,
// masks and packages that tests feed to the drawing code. SetUp installs a default headless
// display, then clears the frame, its marks and both package pointers, so a derived fixture has to
// call it before setting up state of its own. The image makers return owned pictures, stored row
// by row without padding, whose values come from a callback taking x and y. TestPackage writes its
// entries to disk and keeps the package open for its own lifetime.
void FrameTest::SetUp() {
  UseDisplay({});
  std::fill(std::begin(render::BackBuffer), std::end(render::BackBuffer), uint16_t{0});
  ClearMarks();
  render::imagePackage = nullptr;
  programPackage = nullptr;
  render::LowColourDisplay = 0;
}

// The platform was given a raw pointer, so it is withdrawn here, before the fixture destroys the
// display it owns.
void FrameTest::TearDown() { platform::SetDisplay(nullptr); }

// A test may call this again for another layout. The assignment destroys the earlier display, so
// the platform's pointer and the kept properties both have to be renewed here.
void FrameTest::UseDisplay(const platform::headless::DisplayLayout& layout) {
  display = std::make_unique<platform::headless::HeadlessDisplay>(layout);
  display->Open();
  platform::SetDisplay(display.get());
  render::keptDisplayProperties = display->Properties();
}

void FrameTest::FillFrame(const std::function<uint16_t(int, int)>& pixel) {
  for (int y = 0; y < render::kFrameHeight; ++y) {
    for (int x = 0; x < render::kFrameWidth; ++x) {
      render::BackBuffer[y * render::kFrameWidth + x] = pixel(x, y);
    }
  }
}

void FrameTest::ClearMarks() {
  std::fill(std::begin(render::DirtyMap), std::end(render::DirtyMap), uint8_t{0});
}

int FrameTest::CountMarks() {
  int count = 0;
  // The comparison adds 1 for any nonzero mark, so the result is a number of marked pixels and not
  // a sum of mark values.
  for (uint8_t mark : render::DirtyMap) count += mark != 0;
  return count;
}

std::unique_ptr<render::DecodedImage> MakeImage16(int width, int height,
                                                  const std::function<uint16_t(int, int)>& pixel,
                                                  bool is565) {
  auto image = std::make_unique<render::DecodedImage>();
  image->width = static_cast<uint16_t>(width);
  image->height = static_cast<uint16_t>(height);
  image->is565 = is565 ? 1 : 0;
  image->bitsPerPixel = 16;
  image->pixels16 = std::make_unique<uint16_t[]>(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image->pixels16[y * width + x] = pixel(x, y);
  }
  return image;
}

std::unique_ptr<render::DecodedImage> MakeImage24(
    int width, int height, const std::function<std::array<uint8_t, 3>(int, int)>& bgr, bool is565,
    bool dither) {
  auto image = std::make_unique<render::DecodedImage>();
  image->width = static_cast<uint16_t>(width);
  image->height = static_cast<uint16_t>(height);
  image->is565 = is565 ? 1 : 0;
  image->dither = dither ? 1 : 0;
  image->bitsPerPixel = 24;
  image->pixels24 = std::make_unique<uint8_t[]>(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::array<uint8_t, 3> p = bgr(x, y);
      // Pixel (x, y) starts at byte (y * width + x) * 3: in a picture 10 wide, pixel (2, 1) starts
      // at byte 36.
      std::memcpy(&image->pixels24[(size_t(y) * width + x) * 3], p.data(), 3);
    }
  }
  return image;
}

// Fills alpha bytes alone and allocates no colour pixels. A size of 0 x 0 gives an empty array and
// never calls the callback.
std::unique_ptr<render::DecodedImage> MakeMask(int width, int height,
                                               const std::function<uint8_t(int, int)>& alpha) {
  auto image = std::make_unique<render::DecodedImage>();
  image->width = static_cast<uint16_t>(width);
  image->height = static_cast<uint16_t>(height);
  image->bitsPerPixel = 24;
  image->alphaBytes = std::make_unique<uint8_t[]>(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image->alphaBytes[y * width + x] = alpha(x, y);
  }
  return image;
}

TestPackage::TestPackage(const std::vector<Entry>& entries) {
  std::vector<pkg::PackageEntry> packed;
  for (const Entry& entry : entries) packed.push_back(pkg::PackageEntry{entry.name, entry.bytes});
  const std::string path = dir_.Path("Data.pkg");
  const std::string failure = pkg::WritePackageFile(path, packed);
  // A fatal assertion cannot be used in a constructor, so a failed write is recorded and the code
  // still goes on to open the path.
  EXPECT_EQ(failure, "");
  OpenPackageAt(&package_, path);
}

// The body runs before the members are destroyed, so the package is closed before its temporary
// folder goes.
TestPackage::~TestPackage() { ClosePackage(&package_); }

}  // namespace render_test
