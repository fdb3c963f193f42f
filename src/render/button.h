// SPDX-License-Identifier: MIT
#pragma once
// On-screen controls drawn with sprites, and the loader that builds groups of pictures into
// animated sprites and buttons.
#include <cstdint>
#include <memory>

#include "render/sprite.h"

namespace render {

class Button;
using ButtonCallback = int (*)(int32_t x, int32_t y, uintptr_t keys, Button* button);

struct Point {
  int32_t x;
  int32_t y;
};

class Button final {
 public:
  Button(Sprite* normalSprite, Sprite* pressedSprite, ButtonCallback onClick, ButtonCallback onDown,
         ButtonCallback onUp);
  ~Button() = default;  // frees nothing, erases nothing

  virtual void ShowAt(int32_t x, int32_t y, uint8_t fade);
  virtual void Redraw();
  virtual Point TopLeft();
  virtual Point BottomRight();
  virtual int PenDown(int32_t x, int32_t y, uintptr_t keys);
  virtual int PenUp(int32_t x, int32_t y, uintptr_t keys);
  virtual int PenLeave(int32_t x, int32_t y, uintptr_t keys);
  virtual int PenEnter(int32_t x, int32_t y, uintptr_t keys);
  virtual int PenStay(int32_t x, int32_t y, uintptr_t keys);
  virtual void Hide();
  uint8_t IsShown() const { return shown; }

  uint8_t pressed = 0;
  uint8_t shown = 0;
  Sprite* normalSprite = nullptr;
  Sprite* pressedSprite = nullptr;
  uint8_t fade = 0;
  int32_t left = 0, top = 0;
  int32_t right = 0, bottom = 0;
  ButtonCallback onClick = nullptr;
  ButtonCallback onDown = nullptr;
  ButtonCallback onUp = nullptr;
};

using ButtonPtr = std::unique_ptr<Button>;

struct SpriteSetRow {
  uint16_t imageWidth, imageHeight, srcY, srcX, frameWidth, frameHeight, frameCount;
};

// 0 when every entry was made, 2 at the first that could not be; what was made by then stays
// in the slots given. Reads programPackage, keptDisplayProperties and LowColourDisplay.
[[nodiscard]] int BuildSpriteSet(platform::DeviceContext deviceContext, uint16_t count,
                                 DecodedImagePtr* images, DecodedImagePtr* masks,
                                 AnimatedSpritePtr* sprites, const char* const* names,
                                 const char* const* maskNames, const SpriteSetRow* rows,
                                 ButtonPtr* buttons, ButtonCallback onClick);

}  // namespace render
