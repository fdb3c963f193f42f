// SPDX-License-Identifier: MIT
#pragma once
// Sprites: rectangles of a decoded image drawn into the frame through an optional mask and a
// fade, saving what they cover so that Erase puts it back, and marking every touched pixel.
#include <cstdint>
#include <memory>

#include "render/decoded_image.h"

namespace render {

constexpr uint16_t kSameAsSource = 0xFFFF;  // a mask origin that follows the colour origin

// No virtual destructor: each owner knows the class of what it holds and deletes it as such,
// through DeleteSprite (a plain `delete` of a Sprite does not compile without warning), which
// SpritePtr and AnimatedSpritePtr call.
class Sprite {
 public:
  Sprite() = default;
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  virtual uint16_t FrameX();
  virtual uint16_t MaskX();
  virtual uint16_t MaskY();

  void Draw(int32_t x, int32_t y, uint8_t fade);
  void Redraw(uint8_t fade) { Draw(lastX, lastY, fade); }
  void Erase();
  uint16_t Width() const { return width; }
  uint16_t Height() const { return height; }

  DecodedImage* image = nullptr;
  DecodedImage* mask = nullptr;
  uint16_t* backBuffer = nullptr;
  uint16_t* backStart = nullptr;
  std::unique_ptr<uint16_t[]> saveUnder;
  uint16_t screenWidth = 0;
  uint16_t screenHeight = 0;
  uint16_t srcY = 0, srcX = 0;
  uint16_t width = 0, height = 0;
  uint16_t rowLength = 0;
  uint16_t maskY = 0, maskX = 0;
  uint16_t clipTop = 0, clipLeft = 0;
  uint16_t visibleWidth = 0, visibleHeight = 0;
  uint8_t* dirtyMap = nullptr;
  uint8_t* dirtyStart = nullptr;
  int32_t lastX = 0, lastY = 0;
  uint8_t drawn = 0;

 protected:
  ~Sprite() = default;
  friend void DeleteSprite(Sprite* sprite);
};

class AnimatedSprite final : public Sprite {
 public:
  AnimatedSprite() = default;
  ~AnimatedSprite() = default;

  uint16_t FrameX() override;

  uint16_t frameCount = 0;
  uint16_t currentFrame = 0;
};

// Frees the save-under; the pixels stay in the frame. A Sprite pointer that holds an
// AnimatedSprite is deleted as the AnimatedSprite it is. nullptr is ignored.
void DeleteSprite(Sprite* sprite);
void DeleteSprite(AnimatedSprite* sprite);

struct SpriteDeleter {
  void operator()(Sprite* sprite) const { DeleteSprite(sprite); }
  void operator()(AnimatedSprite* sprite) const { DeleteSprite(sprite); }
};
// A SpritePtr may hold an AnimatedSprite, which it deletes as one.
using SpritePtr = std::unique_ptr<Sprite, SpriteDeleter>;
using AnimatedSpritePtr = std::unique_ptr<AnimatedSprite, SpriteDeleter>;

// Each maker gives an empty pointer when the rectangle does not lie inside its image (or its
// mask), the image has no pixels, or the sprite or its save-under cannot be allocated.
[[nodiscard]] SpritePtr MakeSprite(DecodedImage* image, DecodedImage* mask, uint16_t* backBuffer,
                                   uint8_t* dirtyMap, uint16_t screenWidth, uint16_t screenHeight,
                                   uint16_t srcY, uint16_t srcX, uint16_t width, uint16_t height,
                                   uint16_t rowLength, uint16_t maskY, uint16_t maskX);
[[nodiscard]] SpritePtr MakeSpriteFrom(Sprite& other);  // a plain Sprite, whichever class other is
[[nodiscard]] AnimatedSpritePtr MakeAnimatedSprite(DecodedImage* image, DecodedImage* mask,
                                                   uint16_t* backBuffer, uint8_t* dirtyMap,
                                                   uint16_t screenWidth, uint16_t screenHeight,
                                                   uint16_t srcY, uint16_t srcX, uint16_t width,
                                                   uint16_t height, uint16_t rowLength,
                                                   uint16_t frameCount);
[[nodiscard]] AnimatedSpritePtr MakeAnimatedSpriteFrom(AnimatedSprite& other);

// One pixel of the sprite blended over the frame with weight k (0 keeps the frame's pixel,
// 255 gives the sprite's), in 5-6-5 or 5-5-5.
uint16_t BlendPixel(uint16_t frame, uint16_t sprite, uint32_t k, bool is565);

}  // namespace render
