// SPDX-License-Identifier: MIT
#include "platform/win32/win32_display.h"

#include "platform/win32/win32_window.h"

namespace platform::win32 {

// Describes the frame to GDI and paints it. Once Open has found a window, EndDraw and the window's
// own paint both go through Show, which draws the current pixels and the bars.
Bitmap565Info FrameBitmapInfo() {
  Bitmap565Info info{};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = kFrameWidth;
  info.header.biHeight = -kFrameHeight;  // top-down: row 0 first, as the game writes it
  info.header.biPlanes = 1;
  info.header.biBitCount = 16;
  info.header.biCompression = BI_BITFIELDS;
  // Red has the top five bits, green the middle six, blue the low five.
  info.masks[0] = 0xF800;
  info.masks[1] = 0x07E0;
  info.masks[2] = 0x001F;
  return info;
}

bool Win32Display::Open() {
  if (IsOpen()) return true;
  if (window_.Handle() == nullptr) return false;
  SetOpen(true);
  return true;
}

void Win32Display::EndDraw() {
  if (!IsOpen() || window_.Handle() == nullptr) return;
  HDC dc = ::GetDC(window_.Handle());
  Show(dc);
  ::ReleaseDC(window_.Handle(), dc);
}

void Win32Display::Show(HDC dc) {
  RECT client{};
  GetClientRect(window_.Handle(), &client);
  const RECT picture = window_.PictureRect();
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  // The bars above and below span the full width, the side ones only the picture's height, so none
  // overlap. An 800 x 700 client at scale 2 has a 480 x 640 picture at (160, 30), leaving bars 30
  // high and 160 wide.
  const RECT bars[4] = {{client.left, client.top, client.right, picture.top},
                        {client.left, picture.bottom, client.right, client.bottom},
                        {client.left, picture.top, picture.left, picture.bottom},
                        {picture.right, picture.top, client.right, picture.bottom}};
  for (const RECT& bar : bars) {
    // A client area smaller than the picture turns bars inside out; those are skipped.
    if (bar.right > bar.left && bar.bottom > bar.top) FillRect(dc, &bar, black);
  }
  // A closed display still has to paint the picture's place, because the window erases no
  // background.
  if (!IsOpen()) {
    FillRect(dc, &picture, black);
    return;
  }
  Bitmap565Info info = FrameBitmapInfo();
  SetStretchBltMode(dc, COLORONCOLOR);  // nearest pixels, never blended
  StretchDIBits(dc, picture.left, picture.top, picture.right - picture.left,
                picture.bottom - picture.top, 0, 0, kFrameWidth, kFrameHeight, Pixels(),
                reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace platform::win32
