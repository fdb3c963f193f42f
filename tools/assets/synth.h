// SPDX-License-Identifier: MIT
#pragma once
// Small building blocks of the sound effects: a biquad filter, envelopes, normalising.
#include <cmath>
#include <vector>

namespace art {

// A second-order filter (the audio cookbook's band-pass with 0 dB peak, or low-pass).
class Biquad {
 public:
  static Biquad BandPass(double centre, double q, double rate);
  static Biquad LowPass(double cutoff, double q, double rate);
  // Takes another filter's coefficients and keeps this one's memory, for gliding filters.
  void Retune(const Biquad& other) {
    b0_ = other.b0_;
    b1_ = other.b1_;
    b2_ = other.b2_;
    a1_ = other.a1_;
    a2_ = other.a2_;
  }
  double Run(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// 0 before start, rising over attack seconds to 1, falling over release seconds to 0 at end.
double Envelope(double t, double start, double attack, double end, double release);

// Scales the samples so that the largest magnitude is peak (a fraction of full scale).
void NormalisePeak(std::vector<double>& samples, double peak);
// Fades the first and last samples in and out (raised cosine) so that no click remains.
void FadeEnds(std::vector<double>& samples, double fadeIn, double fadeOut, double rate);

}  // namespace art
