#pragma once
// Sprites: rectangles of a decoded image drawn into the frame through an optional mask and a
// fade, saving what they cover so that Erase puts it back, and marking every touched pixel.
#include <cstdint>

#include "render/decoded_image.h"

namespace render {

constexpr uint16_t kSameAsSource = 0xFFFF;  // a mask origin that follows the colour origin

// No virtual destructor: each owner knows the class of what it holds and deletes it as such.
class Sprite {
 public:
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
  uint16_t* saveUnder = nullptr;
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
  Sprite() = default;
  ~Sprite();  // frees saveUnder; delete through DeleteSprite or as the exact class
  friend void DeleteSprite(Sprite* sprite);
  friend Sprite* MakeSprite(DecodedImage*, DecodedImage*, uint16_t*, uint8_t*, uint16_t,
                            uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t,
                            uint16_t, uint16_t);
  friend Sprite* MakeSpriteFrom(Sprite& other);
};

class AnimatedSprite final : public Sprite {
 public:
  uint16_t FrameX() override;

  uint16_t frameCount = 0;
  uint16_t currentFrame = 0;

 private:
  AnimatedSprite() = default;
  ~AnimatedSprite() = default;
  friend void DeleteSprite(AnimatedSprite* sprite);
  friend AnimatedSprite* MakeAnimatedSprite(DecodedImage*, DecodedImage*, uint16_t*, uint8_t*,
                                            uint16_t, uint16_t, uint16_t, uint16_t, uint16_t,
                                            uint16_t, uint16_t, uint16_t);
  friend AnimatedSprite* MakeAnimatedSpriteFrom(AnimatedSprite& other);
};

// Each maker gives nullptr when the rectangle does not fit or memory runs out.
Sprite* MakeSprite(DecodedImage* image, DecodedImage* mask, uint16_t* backBuffer,
                   uint8_t* dirtyMap, uint16_t screenWidth, uint16_t screenHeight, uint16_t srcY,
                   uint16_t srcX, uint16_t width, uint16_t height, uint16_t rowLength,
                   uint16_t maskY, uint16_t maskX);
Sprite* MakeSpriteFrom(Sprite& other);  // a plain Sprite, whichever class other is
AnimatedSprite* MakeAnimatedSprite(DecodedImage* image, DecodedImage* mask, uint16_t* backBuffer,
                                   uint8_t* dirtyMap, uint16_t screenWidth,
                                   uint16_t screenHeight, uint16_t srcY, uint16_t srcX,
                                   uint16_t width, uint16_t height, uint16_t rowLength,
                                   uint16_t frameCount);
AnimatedSprite* MakeAnimatedSpriteFrom(AnimatedSprite& other);
// Frees the save-under; the pixels stay in the frame.
void DeleteSprite(Sprite* sprite);          // a plain Sprite
void DeleteSprite(AnimatedSprite* sprite);  // an AnimatedSprite

}  // namespace render
