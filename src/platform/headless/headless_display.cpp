// SPDX-License-Identifier: MIT
#include "platform/headless/headless_display.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/output_file.h"
#include "platform/pixel_565.h"
#include "platform/printable.h"
#include "platform/rgb_png.h"

namespace platform::headless {
namespace {

// Steps in 16-bit units, halved with the sign kept, exactly as the presents step.
int64_t Step(int32_t pitch) { return pitch >> 1; }

}  // namespace

// The display is one block of 16-bit pixels plus the index of pixel (0, 0) in it. SetLayout works
// out both from the pitches, and drawing, single-pixel access and the PNG find their pixels from
// that index. The state flags and counters are separate from the layout, so a new layout leaves
// them as they were.
HeadlessDisplay::HeadlessDisplay(const DisplayLayout& layout) { SetLayout(layout); }

void HeadlessDisplay::SetLayout(const DisplayLayout& layout) {
  layout_ = layout;
  // Place the origin so that every pixel the pitches can reach lies inside the allocation,
  // whichever way the rows and columns run.
  const int64_t lastX = layout.width == 0 ? 0 : int64_t{layout.width} - 1;
  const int64_t lastY = layout.height == 0 ? 0 : int64_t{layout.height} - 1;
  const int64_t xs = Step(layout.xPitch);
  const int64_t ys = Step(layout.yPitch);
  // With 3 x 2 pixels, xPitch -2 and yPitch 6, the steps are -1 and 3, so low is -2 and high is 3:
  // six pixels are allocated and the origin is index 2. Pixel (2, 0) is then index 0 and pixel (0,
  // 1) index 5.
  const int64_t low = std::min<int64_t>(0, lastX * xs) + std::min<int64_t>(0, lastY * ys);
  const int64_t high = std::max<int64_t>(0, lastX * xs) + std::max<int64_t>(0, lastY * ys);
  // Both ends count, hence the + 1, and even an empty layout holds one pixel. The block may move
  // here, so a pointer from an earlier BeginDraw must not be used afterwards.
  memory_.assign(static_cast<size_t>(high - low + 1), 0);
  origin_ = static_cast<size_t>(-low);
}

bool HeadlessDisplay::Open() {
  open_ = layout_.opens;
  suspended_ = false;
  return open_;
}

DisplayProperties HeadlessDisplay::Properties() const {
  return DisplayProperties{layout_.width,  layout_.height,       layout_.xPitch,
                           layout_.yPitch, layout_.bitsPerPixel, layout_.formatFlags};
}

uint16_t* HeadlessDisplay::BeginDraw() {
  // A refusal leaves inDraw_ alone, so a nested BeginDraw does not end the outer draw.
  if (!layout_.hasMemory || suspended_ || inDraw_) {
    ++refusedCount_;
    return nullptr;
  }
  ++beginCount_;
  inDraw_ = true;
  // With negative pitches the other pixels lie below this address, so callers must step by the
  // signed pitches.
  return memory_.data() + origin_;
}

void HeadlessDisplay::EndDraw() {
  ++endCount_;
  inDraw_ = false;
}

void HeadlessDisplay::Suspend() {
  ++suspendCount_;
  suspended_ = true;
}

void HeadlessDisplay::Resume() {
  ++resumeCount_;
  suspended_ = false;
}

void HeadlessDisplay::Close() {
  open_ = false;
  inDraw_ = false;
}

std::ptrdiff_t HeadlessDisplay::Offset(uint32_t x, uint32_t y) const {
  return static_cast<std::ptrdiff_t>(origin_) +
         static_cast<std::ptrdiff_t>(x * Step(layout_.xPitch) + y * Step(layout_.yPitch));
}

uint16_t HeadlessDisplay::Pixel(uint32_t x, uint32_t y) const { return memory_[Offset(x, y)]; }

void HeadlessDisplay::SetPixel(uint32_t x, uint32_t y, uint16_t value) {
  memory_[Offset(x, y)] = value;
}

// Gaps between rows are filled too, not just the pixels of the frame.
void HeadlessDisplay::Fill(uint16_t value) { std::fill(memory_.begin(), memory_.end(), value); }

std::string HeadlessDisplay::WritePng(const std::string& path) const {
  Folder folder;
  if (!folder.Open(FolderOf(path)).empty()) {
    return "cannot write " + PrintablePath(path) + ": " + std::strerror(errno);
  }
  return WritePng(folder, BaseOf(path));
}

std::string HeadlessDisplay::WritePng(const Folder& folder, const std::string& name) const {
  const std::string path = folder.PathOf(name);
  const uint32_t width = layout_.width;
  const uint32_t height = layout_.height;
  const std::string unmade = "cannot write " + PrintablePath(path) + ": the picture cannot be made";
  if (width == 0 || height == 0) return unmade;
  const bool is565 = (layout_.formatFlags & kFormat565) != 0;

  // Widening to size_t first keeps the product out of 32-bit arithmetic.
  std::vector<uint8_t> pixels(size_t{width} * height * 3);
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* out = pixels.data() + size_t{y} * width * 3;
    for (uint32_t x = 0; x < width; ++x, out += 3) {
      // Going through the pitches gives the PNG its rows top to bottom, whichever way memory runs.
      const uint32_t p = Pixel(x, y);
      const Rgb8 colour = is565 ? Widen565(p) : Widen555(p);
      out[0] = colour.red;
      out[1] = colour.green;
      out[2] = colour.blue;
    }
  }

  std::vector<uint8_t> png;
  if (!EncodeRgbPng(width, height, pixels, &png)) return unmade;
  return WriteFileSafely(folder, name, png.data(), png.size());
}

}  // namespace platform::headless
