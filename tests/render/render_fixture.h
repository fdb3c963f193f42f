// SPDX-License-Identifier: MIT
#pragma once
// Small fixtures for the rendering tests: a headless display installed as the platform's, the
// frame cleared, pictures made in memory, packages written to a temporary folder.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "package/package.h"
#include "platform/headless/headless_display.h"
#include "render/back_buffer.h"
#include "render/decoded_image.h"
#include "render/sprite.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace render_test {

// Installs a headless display, keeps its properties as the shell does, and clears the frame,
// its marks and the loader's globals.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void UseDisplay(const platform::headless::DisplayLayout& layout);
  static void FillFrame(const std::function<uint16_t(int x, int y)>& pixel);
  static void ClearMarks();
  static int CountMarks();

  std::unique_ptr<platform::headless::HeadlessDisplay> display;
};

using render::SpritePtr;
using AnimatedPtr = render::AnimatedSpritePtr;

// A colour picture holding its 16-bit pixels already, as after its first use.
std::unique_ptr<render::DecodedImage> MakeImage16(int width, int height,
                                                  const std::function<uint16_t(int, int)>& pixel,
                                                  bool is565 = true);
// A colour picture fresh from loading: blue, green, red bytes.
std::unique_ptr<render::DecodedImage> MakeImage24(
    int width, int height, const std::function<std::array<uint8_t, 3>(int, int)>& bgr,
    bool is565 = true, bool dither = false);
std::unique_ptr<render::DecodedImage> MakeMask(int width, int height,
                                               const std::function<uint8_t(int, int)>& alpha);

using korvane_test::DecodePngFile;
using korvane_test::EncodePng;
using korvane_test::ReadFile;
using korvane_test::WriteFile;

// A package holding these entries, open for reading; closed when it goes.
class TestPackage {
 public:
  struct Entry {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  explicit TestPackage(const std::vector<Entry>& entries);
  ~TestPackage();
  Package* get() { return &package_; }

 private:
  korvane_test::TempFolder dir_;
  Package package_;
};

}  // namespace render_test
