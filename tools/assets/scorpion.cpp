// SPDX-License-Identifier: MIT
// The scorpion, seen from above, head down: its tail sways and curls, its claws snap twice a
// loop and its legs paddle.
#include <cmath>
#include <functional>
#include <vector>

#include "marks.h"
#include "shapes.h"

namespace art {

namespace {

constexpr int kTailBeads = 5;

struct ScorpionPose {
  Point tail[kTailBeads];
  double tailHeading;  // heading past the last bead, for the sting
  double jaw[2];       // how far each claw is open, radians
  double reach[2];     // each arm's sway
  double legSwing;
};

double BeadRadius(int i) { return 3.3 - 0.22 * i; }

ScorpionPose PoseAt(double phase) {
  ScorpionPose pose{};
  const double a = 2 * M_PI * phase;
  const double curl = 0.56 + 0.10 * std::sin(a);
  double heading = 0.12 + 0.12 * std::sin(a + 0.8);
  Point p{25, 13.2};
  for (int i = 0; i < kTailBeads; ++i) {
    pose.tail[i] = p;
    const double step = BeadRadius(i) + BeadRadius(i + 1) - 1.2;
    heading += curl * (i == 0 ? 0.5 : 1.0);
    p = {p.x + step * std::sin(heading), p.y - step * std::cos(heading)};
  }
  pose.tailHeading = heading;
  for (int side = 0; side < 2; ++side) {
    pose.jaw[side] = 0.05 + 0.55 * (0.5 + 0.5 * std::sin(2 * a + side * 1.2));
    pose.reach[side] = std::sin(a + side * M_PI);
  }
  pose.legSwing = std::sin(2 * a);
  return pose;
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void StingPath(cairo_t* cr, const ScorpionPose& pose) {
  const Point end = pose.tail[kTailBeads - 1];
  const double r = BeadRadius(kTailBeads - 1) + 0.9;
  cairo_save(cr);
  cairo_translate(cr, end.x + r * std::sin(pose.tailHeading), end.y - r * std::cos(pose.tailHeading));
  cairo_rotate(cr, pose.tailHeading);
  // A bulb, then a barb hooking on round the curl.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -2.5, 1.0);
  cairo_curve_to(cr, -2.8, -2.2, 2.8, -2.2, 2.5, 1.0);
  cairo_curve_to(cr, 2.3, 2.6, 0.9, 3.4, 0.2, 3.6);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, end.x + r * std::sin(pose.tailHeading), end.y - r * std::cos(pose.tailHeading));
  cairo_rotate(cr, pose.tailHeading);
  cairo_line_to(cr, 0, -2.0);
  cairo_restore(cr);
  cairo_close_path(cr);
}

// One arm (side 0 left, 1 right): upper arm out from the head, forearm down to a big pincer
// whose two fingers open by the jaw.
struct Arm {
  Point shoulder, elbow, hand;
  double m;
};

Arm ArmOf(const ScorpionPose& pose, int side) {
  const double m = side == 0 ? -1 : 1;
  const double r = pose.reach[side];
  return {{25 + m * 5.5, 32.5}, {25 + m * (12.5 + 0.4 * r), 29.5 - 0.3 * r},
          {25 + m * (15.0 + 0.3 * r), 37.0 + 0.7 * r}, m};
}

void ArmStrokes(cairo_t* cr, const Arm& arm) {
  cairo_move_to(cr, arm.shoulder.x, arm.shoulder.y);
  cairo_line_to(cr, arm.elbow.x, arm.elbow.y);
  cairo_line_to(cr, arm.hand.x, arm.hand.y);
}

// The pincer's palm, and its two fingers (f -1 and +1) opening by the jaw.
void PalmPath(cairo_t* cr, const Arm& arm) {
  cairo_save(cr);
  cairo_translate(cr, arm.hand.x, arm.hand.y);
  cairo_rotate(cr, -arm.m * 0.28);
  Ellipse(cr, 0, 1.5, 4.0, 4.6);
  cairo_restore(cr);
}

void FingerPath(cairo_t* cr, const Arm& arm, double jaw, double f) {
  cairo_save(cr);
  cairo_translate(cr, arm.hand.x, arm.hand.y);
  cairo_rotate(cr, -arm.m * 0.28);
  cairo_translate(cr, f * 1.9, 4.2);
  cairo_rotate(cr, f * jaw);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -1.7, 0);
  cairo_curve_to(cr, -1.8, 3.4, -f * 0.8 - 0.3, 5.8, -f * 1.5, 6.8);
  cairo_curve_to(cr, -f * 0.4 + 0.8, 5.4, 1.7, 3.2, 1.7, 0);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void LegStrokes(cairo_t* cr, const ScorpionPose& pose) {
  for (int side = 0; side < 2; ++side) {
    const double m = side == 0 ? -1 : 1;
    for (int i = 0; i < 3; ++i) {
      const double y = 18.5 + 4.6 * i;
      const double swing = 1.2 * pose.legSwing * ((i + side) % 2 == 0 ? 1 : -1);
      cairo_move_to(cr, 25 + m * 5.0, y);
      cairo_line_to(cr, 25 + m * 10.5, y - 1.5 + swing * 0.5);
      cairo_line_to(cr, 25 + m * 12.5, y + 3.2 + swing);
    }
  }
}

}  // namespace

void DrawScorpion(cairo_t* cr, const MarkLook& look) {
  const ScorpionPose pose = PoseAt(look.phase);
  const Rgb shell = palette::Cherry;
  const Rgb light = Lighter(shell, 0.35);
  const double o = look.outline;
  const Arm arms[2] = {ArmOf(pose, 0), ArmOf(pose, 1)};
  // Drawn a little smaller than its design so the sting and the claws keep inside the frame.
  cairo_save(cr);
  cairo_translate(cr, 25, 25.6);
  cairo_scale(cr, 0.9, 0.9);
  cairo_translate(cr, -25, -26);

  // Legs and arms are fat strokes: navy first, colour on top. The bold still has no legs.
  auto limbs = [&](double width, double armWidth, Rgb legColour, Rgb armColour) {
    cairo_save(cr);
    if (!look.bold) {
      LegStrokes(cr, pose);
      SetColour(cr, legColour);
      cairo_set_line_width(cr, width);
      cairo_stroke(cr);
    }
    for (const Arm& arm : arms) ArmStrokes(cr, arm);
    SetColour(cr, armColour);
    cairo_set_line_width(cr, armWidth);
    cairo_stroke(cr);
    cairo_restore(cr);
  };
  limbs(1.9 + 2 * o, 3.6 + 2 * o, palette::Outline, palette::Outline);
  limbs(1.9, 3.6, Darker(shell, 0.05), shell);

  // The parts in drawing order: pincers, tail from its root outwards, sting, back plates from
  // the tail end forward (each overlapping the one behind it), head.
  struct Part {
    PathFunction path;
    std::function<void()> fill;
    double outline;
  };
  std::vector<Part> parts;
  for (int side = 0; side < 2; ++side) {
    const Point hand = arms[side].hand;
    for (double f : {-1.0, 1.0}) {
      parts.push_back({[&, side, f](cairo_t* c) { FingerPath(c, arms[side], pose.jaw[side], f); },
                       [&, hand] { LitGradient(cr, hand.x, hand.y + 4, 8, light, shell); },
                       o * 0.8});
    }
    parts.push_back({[&, side](cairo_t* c) { PalmPath(c, arms[side]); },
                     [&, hand] { LitGradient(cr, hand.x - 1.5, hand.y - 0.5, 8, light, shell); },
                     o});
  }
  for (int i = 0; i < kTailBeads; ++i) {
    const Point c = pose.tail[i];
    const double r = BeadRadius(i);
    parts.push_back({[=](cairo_t* context) { Ellipse(context, c.x, c.y, r, r); },
                     [=] { LitGradient(cr, c.x - r * 0.4, c.y - r * 0.4, r * 1.6, light, shell); },
                     o});
  }
  parts.push_back({[&](cairo_t* c) { StingPath(c, pose); }, [&] { SetColour(cr, palette::Sun); }, o});
  struct Plate {
    double cy, rx, ry;
  };
  for (const Plate& p : {Plate{15.8, 5.2, 3.4}, Plate{20.0, 6.4, 3.6}, Plate{24.6, 7.2, 3.8}}) {
    parts.push_back({[=](cairo_t* c) { Ellipse(c, 25, p.cy, p.rx, p.ry); },
                     [=] { LitGradient(cr, 23, p.cy - 2, p.rx * 1.6, light, shell); }, o});
  }
  const auto head = [](cairo_t* c) { Ellipse(c, 25, 32.0, 7.2, 5.6); };
  parts.push_back({head, [&] { LitGradient(cr, 22.5, 29.5, 9, light, shell); }, o});

  // Each part ringed on its own shows the segments; at the small size that is too much navy,
  // so the bold still rings the whole animal once.
  if (look.bold) {
    for (const Part& part : parts) StrokeOutline(cr, part.path, part.outline);
    for (const Part& part : parts) FillWith(cr, part.path, part.fill);
  } else {
    for (const Part& part : parts) {
      StrokeOutline(cr, part.path, part.outline);
      FillWith(cr, part.path, part.fill);
    }
  }
  Sheen(cr, head, 22.5, 29.5, 5, 0.35);

  // Two friendly eyes.
  cairo_save(cr);
  for (double x : {22.4, 27.6}) {
    cairo_arc(cr, x, 33.2, 2.0, 0, 2 * M_PI);
    SetColour(cr, palette::White);
    cairo_fill(cr);
    cairo_arc(cr, x, 33.7, 1.05, 0, 2 * M_PI);
    SetColour(cr, palette::Outline);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_restore(cr);
}

}  // namespace art
