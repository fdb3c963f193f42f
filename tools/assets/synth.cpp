// SPDX-License-Identifier: MIT
#include "synth.h"

#include <algorithm>

namespace art {

// Computes filter coefficients and shapes whole sample buffers. Both filter designs divide through
// by a0 here, so that Run needs no division per sample, and they return a filter with empty
// memory. Retune can pass such coefficients to a filter already running.
Biquad Biquad::BandPass(double centre, double q, double rate) {
  const double w = 2 * M_PI * centre / rate;
  const double alpha = std::sin(w) / (2 * q);
  const double a0 = 1 + alpha;
  Biquad f;
  f.b0_ = alpha / a0;
  f.b1_ = 0;
  f.b2_ = -alpha / a0;
  f.a1_ = -2 * std::cos(w) / a0;
  f.a2_ = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::LowPass(double cutoff, double q, double rate) {
  const double w = 2 * M_PI * cutoff / rate;
  const double alpha = std::sin(w) / (2 * q);
  const double a0 = 1 + alpha;
  const double c = std::cos(w);
  Biquad f;
  f.b0_ = (1 - c) / 2 / a0;
  f.b1_ = (1 - c) / a0;
  f.b2_ = (1 - c) / 2 / a0;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - alpha) / a0;
  return f;
}

// Takes the lower of the two ramps, so when attack and release overlap the peak stays below 1:
// with both 1 s long in a 1 s span, it reaches 0.5 halfway.
double Envelope(double t, double start, double attack, double end, double release) {
  if (t <= start || t >= end) return 0;
  const double rise = attack > 0 ? std::min(1.0, (t - start) / attack) : 1.0;
  const double fall = release > 0 ? std::min(1.0, (end - t) / release) : 1.0;
  return std::min(rise, fall);
}

void NormalisePeak(std::vector<double>& samples, double peak) {
  double largest = 0;
  for (double s : samples) largest = std::max(largest, std::fabs(s));
  // Silent or empty input is left alone, as there is nothing to scale and the division would be by
  // 0.
  if (largest == 0) return;
  for (double& s : samples) s *= peak / largest;
}

void FadeEnds(std::vector<double>& samples, double fadeIn, double fadeOut, double rate) {
  // Each fade is cut to the buffer's length; in a short buffer the two overlap and both factors
  // apply.
  const size_t in = std::min(samples.size(), static_cast<size_t>(fadeIn * rate));
  const size_t out = std::min(samples.size(), static_cast<size_t>(fadeOut * rate));
  for (size_t i = 0; i < in; ++i) samples[i] *= 0.5 - 0.5 * std::cos(M_PI * i / in);
  for (size_t i = 0; i < out; ++i) {
    samples[samples.size() - 1 - i] *= 0.5 - 0.5 * std::cos(M_PI * i / out);
  }
}

}  // namespace art
