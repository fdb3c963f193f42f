// SPDX-License-Identifier: MIT
#pragma once
// The display on Win32: the frame (frame_display.h), described to GDI as a 240 x 320 top-down
// bitmap of 5-6-5 pixels (BI_BITFIELDS); each end-draw sends it to the window with
// StretchDIBits at the window's scale, nearest pixels, and a paint shows it again with its
// black bars.
#include <windows.h>

#include <cstdint>

#include "platform/frame_display.h"

namespace platform::win32 {

class Win32Window;

class Win32Display : public FrameDisplay {
 public:
  explicit Win32Display(Win32Window& window) : window_(window) {}
  Win32Display(const Win32Display&) = delete;
  Win32Display& operator=(const Win32Display&) = delete;

  // Fails before the window exists.
  bool Open() override;
  void EndDraw() override;
  void Close() override { SetOpen(false); }

  // Draws the frame and the bars around it into dc.
  void Show(HDC dc);

 private:
  Win32Window& window_;
};

// The header of a 240 x 320 top-down 5-6-5 bitmap.
struct Bitmap565Info {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};
Bitmap565Info FrameBitmapInfo();

}  // namespace platform::win32
