// SPDX-License-Identifier: MIT
#include "platform/sdl/screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>

#include <cerrno>

#include <sstream>

#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/pixel_565.h"

namespace platform::sdl {
// Turns a 5-6-5 frame into an enlarged PNG and works out where it goes. PicturesFolder picks the
// folder from the environment or the user-dirs.dirs text, ScreenshotName builds a name from the
// time, and FreeScreenshotName changes it when it is taken. WriteScreenshot scales the pixels
// through ScaledRgb, encodes them in memory and hands the bytes to WriteFileSafely. It does not
// look for a free name itself, so a caller who wants one must ask first.
std::vector<uint8_t> ScaledRgb(const uint16_t* pixels, int width, int height, int scale) {
  if (width <= 0 || height <= 0 || scale <= 0) return {};
  const size_t outWidth = static_cast<size_t>(width) * scale;
  std::vector<uint8_t> rgb;
  rgb.reserve(outWidth * height * scale * 3);
  // Each source row is widened once and then appended scale times: 2 pixels at scale 3 make an
  // 18-byte row, added 3 times.
  std::vector<uint8_t> row(outWidth * 3);
  for (int y = 0; y < height; ++y) {
    uint8_t* out = row.data();
    for (int x = 0; x < width; ++x) {
      const Rgb8 colour = Widen565(pixels[static_cast<size_t>(y) * width + x]);
      for (int i = 0; i < scale; ++i) {
        *out++ = colour.red;
        *out++ = colour.green;
        *out++ = colour.blue;
      }
    }
    for (int i = 0; i < scale; ++i) rgb.insert(rgb.end(), row.begin(), row.end());
  }
  return rgb;
}

std::string ScreenshotName(const std::tm& when) {
  char name[64];
  std::strftime(name, sizeof name, "korvane-%Y%m%d-%H%M%S.png", &when);
  return name;
}

std::string FreeScreenshotName(const Folder& folder, const std::string& name) {
  size_t dot = name.rfind('.');
  // A leading dot starts no extension: "a.png" becomes "a-2.png", but ".png" becomes ".png-2".
  if (dot == std::string::npos || dot == 0) dot = name.size();
  const std::string stem = name.substr(0, dot), extension = name.substr(dot);
  std::string free = name;
  // The search ends at the first name reported as ENOENT. Any other error counts as taken, so the
  // cap on copy is what ends the loop in a folder that cannot be searched.
  struct stat info {};
  // A dangling link counts as taken too: writing through it would land somewhere else.
  for (int copy = 2;
       ::fstatat(folder.Fd(), free.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
       ++copy) {
    free = stem + "-" + std::to_string(copy) + extension;
    if (copy > 10000) break;  // a folder that answers no question is left to the write to tell
  }
  return free;
}

std::string FreeScreenshotPath(const std::string& folder, const std::string& name) {
  Folder open;
  // A folder that cannot be opened, perhaps because it is not made yet, gives the name unchanged.
  if (!open.Open(folder.empty() ? "." : folder).empty()) {
    return folder.empty() ? name : folder + "/" + name;
  }
  const std::string free = FreeScreenshotName(open, name);
  return folder.empty() ? free : folder + "/" + free;
}

std::optional<std::string> PicturesDirFromUserDirs(const std::string& text,
                                                   const std::string& home) {
  std::istringstream lines(text);
  std::optional<std::string> found;
  for (std::string line; std::getline(lines, line);) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const std::string key = "XDG_PICTURES_DIR=";
    // The key must open the line and touch its equals sign, so "export XDG_PICTURES_DIR=..." is
    // passed over.
    if (line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    while (!value.empty() &&
           (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
      value.pop_back();
    }
    // The length check keeps a lone quote from serving as both the opening and the closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // The file's own rules: a path is "$HOME/..." or absolute.
    if (value == "$HOME" || value.starts_with("$HOME/")) {
      // Drops the five characters of "$HOME": with home "/home/u", "$HOME/Pics" becomes
      // "/home/u/Pics".
      value = home + value.substr(5);
    } else if (!value.starts_with("/")) {
      // A relative path is skipped and leaves an earlier valid assignment standing.
      continue;
    }
    found = value;  // the last assignment counts, as when the shell reads it
  }
  return found;
}

std::string PicturesFolder(const std::function<const char*(const char*)>& env) {
  const char* pictures = env("XDG_PICTURES_DIR");
  // Only an absolute value is accepted; a relative or empty one falls through to the file.
  if (pictures != nullptr && pictures[0] == '/') return pictures;
  const char* homeValue = env("HOME");
  if (homeValue == nullptr || homeValue[0] == '\0') return {};
  const std::string home = homeValue;
  const char* config = env("XDG_CONFIG_HOME");
  const std::string configDir =
      config != nullptr && config[0] == '/' ? std::string(config) : home + "/.config";
  // A few lines; a FIFO or a huge file in its place must not hold up the picture.
  InputOptions options;
  options.limit = 64 * 1024;
  options.regularOnly = true;
  std::string text;
  // An empty result means the read succeeded; on a fault, or when the text names no folder, the
  // default below is used.
  if (ReadFileBounded(configDir + "/user-dirs.dirs", options, &text).empty()) {
    if (auto named = PicturesDirFromUserDirs(text, home)) return *named;
  }
  return home + "/Pictures";
}

bool WriteScreenshot(const Folder& folder, const std::string& name, const uint16_t* pixels,
                     int width, int height, int scale) {
  const std::vector<uint8_t> rgb = ScaledRgb(pixels, width, height, scale);
  // Also catches a width, height or scale of zero or less, for which ScaledRgb returns nothing.
  if (rgb.empty()) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width * scale);
  image.height = static_cast<png_uint_32>(height * scale);
  image.format = PNG_FORMAT_RGB;
  // Made in memory, then written safely in one go.
  png_alloc_size_t size = 0;
  // With no buffer given, libpng only measures and sets size for the allocation. The row stride of
  // 0 means tightly packed rows, as ScaledRgb lays them out.
  if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) return false;
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) {
    return false;
  }
  return WriteFileSafely(folder, name, bytes.data(), size).empty();
}

bool WriteScreenshot(const std::string& path, const uint16_t* pixels, int width, int height,
                     int scale) {
  Folder folder;
  // Make leaves the folder open, so the overload below can write by name inside it.
  if (!folder.Make(FolderOf(path)).empty()) return false;
  return WriteScreenshot(folder, BaseOf(path), pixels, width, height, scale);
}

}  // namespace platform::sdl
