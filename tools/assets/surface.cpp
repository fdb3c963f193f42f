// SPDX-License-Identifier: MIT
#include "surface.h"

#include <algorithm>
#include <stdexcept>

namespace art {

// Sets up a Cairo canvas with shared drawing defaults and copies its finished drawing into tightly
// packed byte rows. The converters share one pixel walk, Convert, and differ in the channel count
// and in the callback that decides how transparency and near-black come out. Each result is a
// copy, so drawing done after a conversion does not reach it. Strip works on such copies alone and
// needs no canvas.
Canvas::Canvas(int w, int h)
    : width(w),
      height(h),
      image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      context(cairo_create(image.get())) {
  // Cairo reports failure through a status, not a null pointer, and a context made on a failed
  // surface carries that surface's error, so this one test covers both calls.
  if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot make a drawing surface");
  }
  cairo_set_antialias(cr(), CAIRO_ANTIALIAS_GRAY);
  cairo_set_line_join(cr(), CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr(), CAIRO_LINE_CAP_ROUND);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  // Without hinting, glyph sizes and advances scale in proportion to the font size, so text
  // measured at one size can be fitted at another by plain multiplication.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr(), options);
  // The context keeps its own copy of the options, so they can be freed here.
  cairo_font_options_destroy(options);
}

namespace {

struct Argb {
  int a, r, g, b;  // premultiplied, as Cairo keeps them
};

// Walks the canvas top-down, left to right, and hands each pixel to perPixel, which must fill
// exactly `channels` bytes at target, since the walk then steps on by that many.
template <typename PerPixel>
Pixels Convert(const Canvas& canvas, int channels, PerPixel perPixel) {
  // Cairo may still hold pending drawing; the pixel memory is only sure to be current after a
  // flush.
  cairo_surface_flush(canvas.surface());
  const uint8_t* data = cairo_image_surface_get_data(canvas.surface());
  const int stride = cairo_image_surface_get_stride(canvas.surface());
  Pixels out{canvas.width, canvas.height, channels, {}};
  out.bytes.resize(static_cast<size_t>(canvas.width) * canvas.height * channels);
  uint8_t* target = out.bytes.data();
  for (int y = 0; y < canvas.height; ++y) {
    // The stride counts bytes and may exceed width * 4, so it is added to the byte pointer before
    // the cast.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < canvas.width; ++x) {
      // Cairo stores a pixel as one 32-bit word in native byte order, so shifting the word finds
      // alpha on top on any machine.
      const uint32_t p = row[x];
      perPixel(Argb{static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF),
                    static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)},
               target);
      target += channels;
    }
  }
  return out;
}

// Divides coverage back out, rounding to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128
// = 128. Alpha must not be 0, so callers deal with that case first.
int Unpremultiply(int channel, int alpha) {
  return std::min(255, (channel * 255 + alpha / 2) / alpha);
}

// Adds the same amount to all three channels, which keeps the differences between them: (10, 20,
// 0) is lifted by 20 to (30, 40, 20). No channel can pass kVisibleFloor this way.
void PutLifted(int r, int g, int b, uint8_t* target) {
  const int brightest = std::max({r, g, b});
  if (brightest < kVisibleFloor) {
    const int lift = kVisibleFloor - brightest;
    r += lift;
    g += lift;
    b += lift;
  }
  target[0] = static_cast<uint8_t>(r);
  target[1] = static_cast<uint8_t>(g);
  target[2] = static_cast<uint8_t>(b);
}

}  // namespace

Pixels MaskedColour(const Canvas& canvas) {
  return Convert(canvas, 3, [](Argb p, uint8_t* t) {
    if (p.a == 0) {
      t[0] = t[1] = t[2] = 0;
      return;
    }
    t[0] = static_cast<uint8_t>(Unpremultiply(p.r, p.a));
    t[1] = static_cast<uint8_t>(Unpremultiply(p.g, p.a));
    t[2] = static_cast<uint8_t>(Unpremultiply(p.b, p.a));
  });
}

Pixels AlphaMask(const Canvas& canvas) {
  return Convert(canvas, 1, [](Argb p, uint8_t* t) { t[0] = static_cast<uint8_t>(p.a); });
}

Pixels Cutout(const Canvas& canvas) {
  return Convert(canvas, 3, [](Argb p, uint8_t* t) {
    // These pixels bypass PutLifted so that they stay exactly 0. The branch also keeps alpha 0
    // away from the division below.
    if (p.a < 128) {
      t[0] = t[1] = t[2] = 0;
      return;
    }
    PutLifted(Unpremultiply(p.r, p.a), Unpremultiply(p.g, p.a), Unpremultiply(p.b, p.a), t);
  });
}

Pixels Opaque(const Canvas& canvas) {
  return Convert(canvas, 3, [](Argb p, uint8_t* t) {
    if (p.a == 0) {
      // A pixel nothing was drawn on becomes the dark grey (40, 40, 40), not 0, which would show
      // as a hole.
      PutLifted(0, 0, 0, t);
      return;
    }
    PutLifted(Unpremultiply(p.r, p.a), Unpremultiply(p.g, p.a), Unpremultiply(p.b, p.a), t);
  });
}

Pixels OverBlack(const Canvas& canvas) {
  return Convert(canvas, 3, [](Argb p, uint8_t* t) {
    // The faintest fringe would pack to 0 anyway; making it exactly black says so.
    if (std::max({p.r, p.g, p.b}) < 8) {
      t[0] = t[1] = t[2] = 0;
      return;
    }
    // A premultiplied channel is already colour times coverage, which is what compositing over
    // black yields, so nothing is divided out.
    t[0] = static_cast<uint8_t>(p.r);
    t[1] = static_cast<uint8_t>(p.g);
    t[2] = static_cast<uint8_t>(p.b);
  });
}

Pixels Rgba(const Canvas& canvas) {
  return Convert(canvas, 4, [](Argb p, uint8_t* t) {
    if (p.a == 0) {
      t[0] = t[1] = t[2] = t[3] = 0;
      return;
    }
    t[0] = static_cast<uint8_t>(Unpremultiply(p.r, p.a));
    t[1] = static_cast<uint8_t>(Unpremultiply(p.g, p.a));
    t[2] = static_cast<uint8_t>(Unpremultiply(p.b, p.a));
    t[3] = static_cast<uint8_t>(p.a);
  });
}

// Checks the frames and adds up their widths first, then copies row by row into a buffer of the
// final size. An empty list gives a picture of size 0.
Pixels Strip(const std::vector<Pixels>& frames) {
  Pixels out;
  if (frames.empty()) return out;
  out.height = frames.front().height;
  out.channels = frames.front().channels;
  for (const Pixels& frame : frames) {
    if (frame.height != out.height || frame.channels != out.channels) {
      throw std::runtime_error("strip frames differ in height or channels");
    }
    out.width += frame.width;
  }
  out.bytes.resize(static_cast<size_t>(out.width) * out.height * out.channels);
  int left = 0;
  for (const Pixels& frame : frames) {
    const size_t rowBytes = static_cast<size_t>(frame.width) * frame.channels;
    for (int y = 0; y < frame.height; ++y) {
      // With frames 3 and 5 pixels wide, row 1 of the second starts at pixel 1 * 8 + 3 = 11 of the
      // strip.
      std::copy_n(frame.bytes.begin() + y * rowBytes, rowBytes,
                  out.bytes.begin() + (static_cast<size_t>(y) * out.width + left) * out.channels);
    }
    left += frame.width;
  }
  return out;
}

}  // namespace art
