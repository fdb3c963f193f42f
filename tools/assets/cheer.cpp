// SPDX-License-Identifier: MIT
// "Small Crowd Cheer.wav", mark 1's win: a handful of voices whooping and a few people
// clapping over the hubbub of a small crowd, swelling quickly and dying away.
#include <algorithm>
#include <cmath>
#include <vector>

#include "asset_folder.h"
#include "prng.h"
#include "synth.h"
#include "wave_writer.h"

namespace art {

namespace {

constexpr double kLength = 2.5;
constexpr double kPeak = 0.63;  // -4 dBFS
constexpr int kVoices = 11;
constexpr int kClappers = 7;

// The crowd's swell: up in a quarter of a second, held, then dying away over the last second.
double CrowdLevel(double t) {
  const double rise = std::min(1.0, t / 0.25);
  const double fall = t < 1.3 ? 1.0 : std::max(0.0, 1 - (t - 1.3) / (kLength - 1.3));
  return rise * fall * fall;
}

void AddHubbub(std::vector<double>& out, Prng& random) {
  Biquad low = Biquad::BandPass(700, 0.8, kSampleRate);
  Biquad high = Biquad::BandPass(1900, 1.2, kSampleRate);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double noise = random.Signed();
    // Slow swells in the murmur, as when many people shout at once.
    const double flutter = 0.75 + 0.25 * std::sin(2 * M_PI * 3.1 * t) * std::sin(2 * M_PI * 1.7 * t + 1);
    out[i] += 0.55 * CrowdLevel(t) * flutter * (low.Run(noise) + 0.6 * high.Run(noise));
  }
}

// One voice: a buzzing throat tone through two vowel formants that glide ("yay" or "woo"),
// its pitch leaping up and sliding back.
void AddVoice(std::vector<double>& out, Prng& random) {
  const double start = random.Range(0.02, 0.5);
  const double length = random.Range(0.55, 1.1);
  const double pitch = random.Range(170, 420);
  const double leap = random.Range(1.2, 1.5);
  const bool yay = random.Unit() < 0.6;
  const double f1From = yay ? 450 : 320, f1To = yay ? 750 : 420;
  const double f2From = yay ? 2200 : 800, f2To = yay ? 1700 : 1100;
  const double level = random.Range(0.35, 0.7);
  const double vibrato = random.Range(4.5, 6.5);
  double phase = 0;
  double roughness = 0;  // a slow random wander of the pitch: shouting, not singing
  const size_t first = static_cast<size_t>(start * kSampleRate);
  const size_t count = static_cast<size_t>(length * kSampleRate);
  // The formants move slowly; they are re-tuned every few milliseconds.
  Biquad f1 = Biquad::BandPass(f1From, 4, kSampleRate);
  Biquad f2 = Biquad::BandPass(f2From, 6, kSampleRate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double u = t / length;
    const double contour = u < 0.25 ? 1 + (leap - 1) * (u / 0.25) : leap - (leap - 1) * 0.6 * (u - 0.25) / 0.75;
    roughness = 0.995 * roughness + 0.005 * random.Signed();
    const double frequency =
        pitch * contour * (1 + 0.012 * std::sin(2 * M_PI * vibrato * t) + 0.6 * roughness);
    phase += 2 * M_PI * frequency / kSampleRate;
    if (i % 64 == 0) {
      const double g = std::min(1.0, u * 2.5);
      const Biquad n1 = Biquad::BandPass(f1From + (f1To - f1From) * g, 4, kSampleRate);
      const Biquad n2 = Biquad::BandPass(f2From + (f2To - f2From) * g, 6, kSampleRate);
      f1.Retune(n1);
      f2.Retune(n2);
    }
    // A buzz rich in harmonics (a softened sawtooth), with a little breath.
    double buzz = 0;
    for (int h = 1; h * frequency < 4000; ++h) buzz += std::sin(h * phase) / h;
    buzz += 0.6 * random.Signed();
    const double voiced = 1.6 * f1.Run(buzz) + 1.1 * f2.Run(buzz);
    out[first + i] += level * Envelope(t, 0, 0.06, length, length * 0.55) * voiced;
  }
}

// One pair of hands: short bright bursts a few times a second, a little uneven.
void AddClapper(std::vector<double>& out, Prng& random) {
  const double rate = random.Range(4.2, 6.0);
  double t = random.Range(0.12, 0.35);
  const double stop = random.Range(1.6, 2.2);
  const double tone = random.Range(1100, 2200);
  const double level = random.Range(2.0, 3.0);
  while (t < stop) {
    Biquad body = Biquad::BandPass(tone * random.Range(0.9, 1.1), 1.4, kSampleRate);
    const size_t first = static_cast<size_t>(t * kSampleRate);
    const size_t count = static_cast<size_t>(0.045 * kSampleRate);
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
      const double age = static_cast<double>(i) / kSampleRate;
      const double burst = std::min(1.0, age / 0.0015) * std::exp(-age / 0.009);
      out[first + i] += level * CrowdLevel(t) * burst * body.Run(random.Signed());
    }
    t += (1 / rate) * random.Range(0.85, 1.15);
  }
}

}  // namespace

std::vector<double> CheerSamples() {
  std::vector<double> out(static_cast<size_t>(kLength * kSampleRate), 0.0);
  Prng random(0xC4EE5001);
  AddHubbub(out, random);
  for (int v = 0; v < kVoices; ++v) AddVoice(out, random);
  for (int c = 0; c < kClappers; ++c) AddClapper(out, random);
  // Take the edge off the hiss at the top of the band.
  Biquad soften = Biquad::LowPass(4200, 0.7, kSampleRate);
  for (double& s : out) s = soften.Run(s);
  // A gentle squash of the loudest moments, so the cheer is as loud as the other sounds
  // without its peaks going higher.
  NormalisePeak(out, 1.0);
  for (double& s : out) s = std::tanh(3.2 * s);
  NormalisePeak(out, kPeak);
  FadeEnds(out, 0.02, 0.25, kSampleRate);
  return out;
}

}  // namespace art
