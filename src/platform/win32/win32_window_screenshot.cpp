// SPDX-License-Identifier: MIT
// The screenshot key's picture: the frame as shown, into the Pictures folder.
#include <shlobj.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/output_file.h"
#include "platform/pixel_565.h"
#include "platform/rgb_png.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/win32_window.h"

namespace platform::win32 {

// Saves the frame on display as a PNG, enlarged by the window's whole-number scale and named after
// the local time. One fault string, empty on success, decides what the console, the title notice
// and the return value say. The caller gets the path, or an empty string when the picture failed
// or no display or window is open.
std::string Win32Window::SaveScreenshot() {
  if (display_ == nullptr || !display_->IsOpen() || hwnd_ == nullptr) return {};
  std::string folder;
  wchar_t* known = nullptr;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &known))) {
    folder = Narrow(known) + "\\";
  }
  // Freed whether or not the lookup succeeded; CoTaskMemFree accepts null.
  CoTaskMemFree(known);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "korvane-%Y%m%d-%H%M%S", &local);
  std::string path = folder + stamp + ".png";
  for (int n = 2; GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES; ++n) {
    path = folder + stamp + "-" + std::to_string(n) + ".png";  // two pictures in one second
  }
  const int scale = Scale();
  const uint16_t* pixels = display_->Pixels();
  std::vector<uint8_t> rgb(size_t(kFrameWidth) * scale * kFrameHeight * scale * 3);
  size_t at = 0;
  for (int y = 0; y < kFrameHeight * scale; ++y) {
    // Dividing by the scale repeats pixels: at scale 3, x 0 to 2 read column 0 and x 3 reads
    // column 1.
    for (int x = 0; x < kFrameWidth * scale; ++x) {
      // Widened as the window and every other backend's picture widen it.
      const Rgb8 colour = Widen565(pixels[(y / scale) * kFrameWidth + x / scale]);
      rgb[at++] = colour.red;
      rgb[at++] = colour.green;
      rgb[at++] = colour.blue;
    }
  }
  std::vector<uint8_t> png;
  std::string fault = "cannot encode the picture";
  if (EncodeRgbPng(kFrameWidth * scale, kFrameHeight * scale, rgb, &png)) {
    fault = WriteFileSafely(path, png.data(), png.size());
  }
  // Without a folder the path holds no backslash: npos + 1 wraps to 0 and the whole path is the
  // name.
  const std::string name = path.substr(path.find_last_of('\\') + 1);
  if (fault.empty()) {
    std::printf("korvane: saved %s\n", path.c_str());
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "korvane: %s\n", fault.c_str());
  }
  ShowTitleNotice(title_ + L" \u2014 " +
                  Widen((fault.empty() ? "saved " : "could not save ") + name));
  return fault.empty() ? path : std::string();
}

}  // namespace platform::win32
