// SPDX-License-Identifier: MIT
#include "platform/headless/headless_display.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include "platform/output_file.h"
#include "platform/printable.h"

namespace platform::headless {
namespace {

// Steps in 16-bit units, halved with the sign kept, exactly as the presents step.
int64_t Step(int32_t pitch) { return pitch >> 1; }

// Widens a channel to 8 bits, its top bits repeated into the low ones so white stays 255.
uint8_t Widen(uint32_t value, int bits) {
  // Five bits become value << 3 | value >> 2, so 31 gives 248 | 7 = 255 and 16 gives 128 | 4 =
  // 132; six bits become value << 2 | value >> 4. The right shift needs bits to be at least 4.
  return static_cast<uint8_t>((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

// libpng requires that an error handler does not return; the jump lands at the setjmp in
// WriteRows, which then returns false.
void PngWriteError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWriteWarning(png_structp, png_const_charp) {}

// The picture is made in memory and then written safely in one go.
struct PngWriter {
  std::vector<uint8_t> bytes;
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Frees the libpng structures on every way out of WritePng, also when the info structure was
  // never made.
  ~PngWriter() {
    if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  }
};

// Called by libpng for each piece of output; the io pointer is the bytes vector that WriteRows
// registered.
void AppendPng(png_structp png, png_bytep data, png_size_t size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + size);
}
// Nothing to flush, as the output is a vector in memory.
void FlushPng(png_structp) {}

// Kept apart from WritePng so that nothing with a destructor lives in the frame setjmp guards.
bool WriteRows(PngWriter* writer, uint32_t width, uint32_t height,
               const std::vector<png_bytep>* rows) {
  // Returns 0 when first called; an error in any libpng call below comes back here with 1. It must
  // therefore stand before those calls.
  if (setjmp(png_jmpbuf(writer->png))) return false;
  png_set_write_fn(writer->png, &writer->bytes, AppendPng, FlushPng);
  png_set_IHDR(writer->png, writer->info, width, height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(writer->png, writer->info);
  png_write_rows(writer->png, const_cast<png_bytepp>(rows->data()), height);
  png_write_end(writer->png, writer->info);
  return true;
}

}  // namespace

HeadlessDisplay::HeadlessDisplay(const DisplayLayout& layout) { SetLayout(layout); }

// The presents step from the origin by signed pitches, so the origin is not always the first cell.
void HeadlessDisplay::SetLayout(const DisplayLayout& layout) {
  layout_ = layout;
  // Place the origin so that every pixel the pitches can reach lies inside the allocation,
  // whichever way the rows and columns run.
  const int64_t lastX = layout.width == 0 ? 0 : int64_t{layout.width} - 1;
  // Without the zero test, a size of 0 would give -1 as the last index; with it, an empty layout
  // still gets one cell.
  const int64_t lastY = layout.height == 0 ? 0 : int64_t{layout.height} - 1;
  const int64_t xs = Step(layout.xPitch);
  const int64_t ys = Step(layout.yPitch);
  // Low and high are the furthest offsets from pixel (0, 0). For 240 x 320 with pitches 2 and -480
  // the steps are 1 and -240, so low is -319 * 240 = -76560 and high is 239: 76800 cells, with the
  // origin at 76560.
  const int64_t low = std::min<int64_t>(0, lastX * xs) + std::min<int64_t>(0, lastY * ys);
  const int64_t high = std::max<int64_t>(0, lastX * xs) + std::max<int64_t>(0, lastY * ys);
  memory_.assign(static_cast<size_t>(high - low + 1), 0);
  origin_ = static_cast<size_t>(-low);
}

bool HeadlessDisplay::Open() {
  open_ = layout_.opens;
  suspended_ = false;
  return open_;
}

DisplayProperties HeadlessDisplay::Properties() const {
  return DisplayProperties{layout_.width,        layout_.height,     layout_.xPitch,
                           layout_.yPitch,       layout_.bitsPerPixel, layout_.formatFlags};
}

// Also refuses a second draw before EndDraw, so each pointer handed out belongs to one begin and
// end pair.
uint16_t* HeadlessDisplay::BeginDraw() {
  if (!layout_.hasMemory || suspended_ || inDraw_) {
    ++refusedCount;
    return nullptr;
  }
  ++beginCount;
  inDraw_ = true;
  return memory_.data() + origin_;
}

// Counts every call, even one without a draw under way, so an unmatched end shows up against
// beginCount.
void HeadlessDisplay::EndDraw() {
  ++endCount;
  inDraw_ = false;
}

void HeadlessDisplay::Suspend() {
  ++suspendCount;
  suspended_ = true;
}

void HeadlessDisplay::Resume() {
  ++resumeCount;
  suspended_ = false;
}

void HeadlessDisplay::Close() {
  open_ = false;
  inDraw_ = false;
}

// Step returns a signed 64-bit value, so the products are signed too and a negative pitch moves
// back from the origin. x and y are not checked here.
std::ptrdiff_t HeadlessDisplay::Offset(uint32_t x, uint32_t y) const {
  return static_cast<std::ptrdiff_t>(origin_) + static_cast<std::ptrdiff_t>(x * Step(layout_.xPitch) +
                                                                  y * Step(layout_.yPitch));
}

uint16_t HeadlessDisplay::Pixel(uint32_t x, uint32_t y) const { return memory_[Offset(x, y)]; }

void HeadlessDisplay::SetPixel(uint32_t x, uint32_t y, uint16_t value) {
  memory_[Offset(x, y)] = value;
}

// Fills the whole allocation, including any cells between rows that no pixel uses.
void HeadlessDisplay::Fill(uint16_t value) { std::fill(memory_.begin(), memory_.end(), value); }

// Reads through Pixel, so the picture comes out upright whichever way the pitches run.
std::string HeadlessDisplay::WritePng(const std::string& path) const {
  const uint32_t width = layout_.width;
  const uint32_t height = layout_.height;
  const std::string unmade = "cannot write " + Printable(path) + ": the picture cannot be made";
  if (width == 0 || height == 0) return unmade;
  const bool is565 = (layout_.formatFlags & kFormat565) != 0;

  std::vector<uint8_t> pixels(size_t{width} * height * 3);
  std::vector<png_bytep> rows(height);
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* out = pixels.data() + size_t{y} * width * 3;
    rows[y] = out;
    for (uint32_t x = 0; x < width; ++x, out += 3) {
      const uint32_t p = Pixel(x, y);
      // The formats differ in where red lies and how wide green is: full red is 0xF800 in 5-6-5
      // and 0x7C00 in 5-5-5. Blue is the low five bits in both.
      if (is565) {
        out[0] = Widen((p >> 11) & 0x1F, 5);
        out[1] = Widen((p >> 5) & 0x3F, 6);
      } else {
        out[0] = Widen((p >> 10) & 0x1F, 5);
        out[1] = Widen((p >> 5) & 0x1F, 5);
      }
      out[2] = Widen(p & 0x1F, 5);
    }
  }

  // Owned by this frame, outside the one that calls setjmp, so its destructor runs normally on
  // each return below.
  auto writer = std::make_unique<PngWriter>();
  writer->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngWriteError,
                                        PngWriteWarning);
  if (writer->png == nullptr) return unmade;
  writer->info = png_create_info_struct(writer->png);
  if (writer->info == nullptr) return unmade;
  if (!WriteRows(writer.get(), width, height, &rows)) return unmade;
  return WriteFileSafely(path, writer->bytes.data(), writer->bytes.size());
}

}  // namespace platform::headless
