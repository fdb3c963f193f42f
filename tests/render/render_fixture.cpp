// SPDX-License-Identifier: MIT
#include "render_fixture.h"

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pkg/package_writer.h"
#include "platform/display.h"
#include "render/render_context.h"

namespace render_test {

void FrameTest::SetUp() {
  UseDisplay({});
  std::fill(std::begin(render::BackBuffer), std::end(render::BackBuffer), uint16_t{0});
  ClearMarks();
  render::imagePackage = nullptr;
  render::programPackage = nullptr;
  render::LowColourDisplay = 0;
}

void FrameTest::TearDown() { platform::SetDisplay(nullptr); }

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
  image->pixels16 = new uint16_t[size_t(width) * height];
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image->pixels16[y * width + x] = pixel(x, y);
  }
  return image;
}

std::unique_ptr<render::DecodedImage> MakeImage24(
    int width, int height, const std::function<std::array<uint8_t, 3>(int, int)>& bgr,
    bool is565, bool dither) {
  auto image = std::make_unique<render::DecodedImage>();
  image->width = static_cast<uint16_t>(width);
  image->height = static_cast<uint16_t>(height);
  image->is565 = is565 ? 1 : 0;
  image->dither = dither ? 1 : 0;
  image->bitsPerPixel = 24;
  image->pixels24 = new uint8_t[size_t(width) * height * 3];
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::array<uint8_t, 3> p = bgr(x, y);
      std::memcpy(image->pixels24 + (size_t(y) * width + x) * 3, p.data(), 3);
    }
  }
  return image;
}

std::unique_ptr<render::DecodedImage> MakeMask(int width, int height,
                                               const std::function<uint8_t(int, int)>& alpha) {
  auto image = std::make_unique<render::DecodedImage>();
  image->width = static_cast<uint16_t>(width);
  image->height = static_cast<uint16_t>(height);
  image->bitsPerPixel = 24;
  image->alphaBytes = new uint8_t[size_t(width) * height];
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image->alphaBytes[y * width + x] = alpha(x, y);
  }
  return image;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvane-render-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder";
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return {};
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) {
    return {};
  }
  bytes.resize(size);
  return bytes;
}

std::vector<uint8_t> DecodePngFile(const std::string& path, int* width, int* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return rgb;
}

TestPackage::TestPackage(const std::vector<Entry>& entries) {
  std::vector<pkg::PackageEntry> packed;
  for (const Entry& entry : entries) packed.push_back(pkg::PackageEntry{entry.name, entry.bytes});
  const std::string path = dir_.Path("Data.pkg");
  const std::string failure = pkg::WritePackageFile(path, packed);
  EXPECT_EQ(failure, "");
  OpenPackageAt(&package_, path);
}

TestPackage::~TestPackage() { ClosePackage(&package_); }

bool HaveConvert() { return std::system("convert -version >/dev/null 2>&1") == 0; }

bool Convert(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = "convert";
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    execvp("convert", argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace render_test
