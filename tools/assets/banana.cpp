// SPDX-License-Identifier: MIT
// "BANANA.WAV", the computer's win: a muted trombone's sad "wah, wah, wah, waaah", each note
// opening and closing like a plunger mute, the last one sagging with a wobble.
#include <cmath>
#include <vector>

#include "asset_folder.h"
#include "synth.h"
#include "wave_writer.h"

namespace art {

namespace {

struct Wah {
  double start, length, pitch, sag;  // sag: semitones the note bends down by its end
};

const Wah kWahs[] = {
    {0.00, 0.27, 293.66, 0.0},
    {0.30, 0.27, 277.18, 0.0},
    {0.60, 0.27, 261.63, 0.0},
    {0.90, 0.52, 246.94, 1.2},
};
constexpr double kLength = 1.45;
constexpr double kPeak = 0.63;  // -4 dBFS

}  // namespace

std::vector<double> BananaSamples() {
  const int total = static_cast<int>(kLength * kSampleRate);
  std::vector<double> out(total, 0.0);
  for (const Wah& wah : kWahs) {
    double phase = 0;
    const int first = static_cast<int>(wah.start * kSampleRate);
    const int count = static_cast<int>(wah.length * kSampleRate);
    const bool last = wah.sag > 0;
    for (int i = 0; i < count && first + i < total; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const double u = t / wah.length;
      const double wobble = last ? 0.35 * u * std::sin(2 * M_PI * 6.0 * t) : 0;
      const double bend = -wah.sag * u * u + wobble;
      const double frequency = wah.pitch * std::pow(2.0, bend / 12);
      phase += 2 * M_PI * frequency / kSampleRate;
      // The mute opens quickly and closes slowly: brightness is how many partials sound.
      const double open = last ? std::sin(M_PI * std::fmin(1.0, u * 1.6)) * (1 - 0.6 * u)
                               : std::sin(M_PI * u);
      const double brightness = 1.2 + 6.0 * open;
      double s = 0;
      for (int h = 1; h * frequency < 4500; ++h) {
        s += std::exp(-(h - 1) / brightness) / h * std::sin(h * phase);
      }
      out[first + i] += s * Envelope(t, 0, 0.025, wah.length, last ? 0.18 : 0.05);
    }
  }
  NormalisePeak(out, kPeak);
  FadeEnds(out, 0.005, 0.03, kSampleRate);
  return out;
}

}  // namespace art
