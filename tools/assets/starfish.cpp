// SPDX-License-Identifier: MIT
// The starfish turns a fifth of a turn per loop (so the loop is seamless) while it breathes and
// a ripple runs round its arms.
#include <cmath>
#include <vector>

#include "marks.h"
#include "shapes.h"

namespace art {

namespace {

constexpr int kArms = 5;

struct StarPose {
  double turn;        // radians
  double breath;      // scale
  double ripple[kArms];
};

double ArmAngle(const StarPose& pose, int i) { return pose.turn - M_PI / 2 + 2 * M_PI * i / kArms; }

StarPose PoseAt(double phase) {
  StarPose pose{};
  const double a = 2 * M_PI * phase;
  pose.turn = 2 * M_PI / kArms * phase;
  pose.breath = 1 + 0.055 * std::sin(a);
  // The ripple follows where an arm points, not which arm it is: after a loop every arm stands
  // where its neighbour stood, and must look as its neighbour did.
  for (int i = 0; i < kArms; ++i) pose.ripple[i] = 1 + 0.06 * std::sin(2 * a - ArmAngle(pose, i));
  return pose;
}

void StarPath(cairo_t* cr, const StarPose& pose) {
  std::vector<Point> points;
  for (int i = 0; i < kArms; ++i) {
    const double tip = ArmAngle(pose, i);
    const double r = 20.0 * pose.breath * pose.ripple[i];
    const double side = 0.13;  // two points either side of the tip make it round, not sharp
    points.push_back({25 + 0.93 * r * std::cos(tip - side), 25.5 + 0.93 * r * std::sin(tip - side)});
    points.push_back({25 + r * std::cos(tip), 25.5 + r * std::sin(tip)});
    points.push_back({25 + 0.93 * r * std::cos(tip + side), 25.5 + 0.93 * r * std::sin(tip + side)});
    const double valley = tip + M_PI / kArms;
    const double v = 9.0 * pose.breath;
    points.push_back({25 + v * std::cos(valley), 25.5 + v * std::sin(valley)});
  }
  SmoothClosedPath(cr, points);
}

}  // namespace

void DrawStarfish(cairo_t* cr, const MarkLook& look) {
  const StarPose pose = PoseAt(look.phase);
  const auto body = [&](cairo_t* context) { StarPath(context, pose); };
  StrokeOutline(cr, body, look.outline);
  FillWith(cr, body, [&] {
    LitGradient(cr, 20, 19, 27, Lighter(palette::Tangerine, 0.35), Darker(palette::Tangerine, 0.12));
  });
  // A raised ridge down each arm, with bumps along it, as a starfish's skin has.
  for (int i = 0; i < kArms; ++i) {
    const double tip = ArmAngle(pose, i);
    const double r = 20.0 * pose.breath * pose.ripple[i];
    const double ca = std::cos(tip), sa = std::sin(tip);
    cairo_save(cr);
    SetColour(cr, Darker(palette::Tangerine, 0.18), 0.45);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, 25 + 4 * ca, 25.5 + 4 * sa);
    cairo_line_to(cr, 25 + (r - 5) * ca, 25.5 + (r - 5) * sa);
    cairo_stroke(cr);
    for (double at : {0.36, 0.56, 0.75}) {
      const double d = r * at;
      const double bump = 1.45 - 0.5 * at;
      SetColour(cr, palette::Lemon, 0.95);
      cairo_arc(cr, 25 + d * ca, 25.5 + d * sa, bump, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  cairo_save(cr);
  SetColour(cr, palette::Lemon);
  cairo_arc(cr, 25, 25.5, 2.3 * pose.breath, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
  Sheen(cr, body, 18, 16, 14, 0.45);
}

}  // namespace art
