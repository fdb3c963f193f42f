// SPDX-License-Identifier: MIT
#pragma once
// The display on Win32: a 240 x 320 top-down DIB section of 5-6-5 pixels (BI_BITFIELDS) is the
// display memory itself; each end-draw sends the frame to the window with StretchDIBits at the
// window's scale, nearest pixels, and a paint shows it again with its black bars.
#include <windows.h>

#include <cstdint>

#include "platform/display.h"

namespace platform::win32 {

class Win32Window;

class Win32Display : public Display {
 public:
  explicit Win32Display(Win32Window& window) : window_(window) {}
  ~Win32Display() override { Close(); }
  Win32Display(const Win32Display&) = delete;
  Win32Display& operator=(const Win32Display&) = delete;

  bool Open() override;
  DisplayProperties Properties() const override;
  uint16_t* BeginDraw() override { return suspended_ ? nullptr : pixels_; }
  void EndDraw() override;
  void Suspend() override { suspended_ = true; }
  void Resume() override { suspended_ = false; }
  void Close() override;

  // Draws the frame and the bars around it into dc.
  void Show(HDC dc);
  const uint16_t* Pixels() const { return pixels_; }

 private:
  Win32Window& window_;
  HBITMAP bitmap_ = nullptr;
  uint16_t* pixels_ = nullptr;
  bool suspended_ = false;
};

// The header of a 240 x 320 top-down 5-6-5 bitmap.
struct Bitmap565Info {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};
Bitmap565Info FrameBitmapInfo();

}  // namespace platform::win32
