// SPDX-License-Identifier: MIT
#include "render/button.h"

namespace render {

// Runs a two-look button: ShowAt places it, PenDown swaps in the pressed look, and PenUp brings
// back the normal one and may report a click. The pressed flag ties these together, since it picks
// the look in ShowAt and Redraw and decides in PenUp whether onClick runs. One look is erased
// before the other is drawn, because Draw saves the pixels beneath it and would otherwise save the
// old look.
Button::Button(Sprite* normalSprite, Sprite* pressedSprite, ButtonCallback onClick,
               ButtonCallback onDown, ButtonCallback onUp)
    : normalSprite(normalSprite),
      pressedSprite(pressedSprite),
      onClick(onClick),
      onDown(onDown),
      onUp(onUp) {}

void Button::ShowAt(int32_t x, int32_t y, uint8_t fade) {
  this->fade = fade;
  left = x;
  top = y;
  shown = 1;
  if (pressed != 0) {
    if (normalSprite != nullptr) normalSprite->Erase();
    if (pressedSprite != nullptr) {
      right = x + pressedSprite->Width();
      bottom = y + pressedSprite->Height();
      pressedSprite->Draw(x, y, fade);
    } else if (normalSprite != nullptr) {
      // The pressed look is the normal one pushed in; the edges stay where the normal look put them.
      normalSprite->Draw(x + 2, y + 2, fade);
    }
    return;
  }
  if (pressedSprite != nullptr) pressedSprite->Erase();
  if (normalSprite != nullptr) {
    // The edges are exclusive: x = 100 with a 40-wide sprite gives right = 140.
    right = x + normalSprite->Width();
    bottom = y + normalSprite->Height();
    normalSprite->Draw(x, y, fade);
  }
}

// Repeats each sprite's last position, so a look pushed in by 2 stays there. It draws with no
// fade, but the stored fade still applies to the next press.
void Button::Redraw() {
  shown = 1;
  if (pressed != 0) {
    if (normalSprite != nullptr) normalSprite->Erase();
    if (pressedSprite != nullptr) {
      pressedSprite->Redraw(0);
      return;
    }
  } else if (pressedSprite != nullptr) {
    pressedSprite->Erase();
  }
  if (normalSprite != nullptr) normalSprite->Redraw(0);
}

Point Button::TopLeft() { return Point{left, top}; }

Point Button::BottomRight() { return Point{right, bottom}; }

int Button::PenDown(int32_t x, int32_t y, uintptr_t keys) {
  if (shown == 0) return 0;
  pressed = 1;
  if (normalSprite != nullptr) normalSprite->Erase();
  if (pressedSprite != nullptr) {
    pressedSprite->Draw(left, top, fade);
  } else if (normalSprite != nullptr) {
    normalSprite->Draw(left + 2, top + 2, fade);
  }
  if (onDown != nullptr) onDown(x, y, keys, this);
  return 0;
}

int Button::PenUp(int32_t x, int32_t y, uintptr_t keys) {
  if (shown == 0) {
    // Hide leaves the flag set, so a press interrupted by hiding ends here without a callback.
    pressed = 0;
    return 0;
  }
  if (pressedSprite != nullptr) pressedSprite->Erase();
  if (normalSprite != nullptr) normalSprite->Draw(left, top, fade);
  if (onUp != nullptr) onUp(x, y, keys, this);
  // The click comes last, once the look is normal again.
  if (pressed != 0) {
    // Cleared before the callback, so a handler that calls ShowAt gets the normal look.
    pressed = 0;
    if (onClick != nullptr) onClick(x, y, keys, this);
  }
  return 0;
}

int Button::PenLeave(int32_t, int32_t, uintptr_t) {
  // With the flag already clear, PenUp restores the look and calls onUp with zeros, but skips
  // onClick.
  pressed = 0;
  return PenUp(0, 0, 0);
}

int Button::PenEnter(int32_t x, int32_t y, uintptr_t keys) { return PenDown(x, y, keys); }

int Button::PenStay(int32_t, int32_t, uintptr_t) { return 0; }

void Button::Hide() {
  shown = 0;
  if (normalSprite != nullptr) normalSprite->Erase();
  if (pressedSprite != nullptr) pressedSprite->Erase();
}

}  // namespace render
