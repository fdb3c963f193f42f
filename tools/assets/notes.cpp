// SPDX-License-Identifier: MIT
// The eight note clips of the tunes, "C2.WAV" to "C3.WAV": one octave of C major from C5 up to
// C6, where laptop speakers sound clear. The game stretches a note by repeating its clip, so
// each clip holds a whole number of periods (its tone tuned a hair so that they fit) at a
// steady level, and is as long as makes two copies a beat: 150 beats a minute gives
// R = 22050 * 60 / (bytes * 150) = 2 copies of about 0.2 s, a beat within 3 ms of 0.4 s.
#include <cmath>
#include <cstdint>
#include <vector>

#include "asset_folder.h"
#include "synth.h"
#include "wave_writer.h"

namespace art {

namespace {

struct NoteClip {
  const char* file;
  double pitch;  // equal-tempered, Hz
};

const NoteClip kNotes[] = {
    {"C2.WAV", 523.251}, {"D2.WAV", 587.330}, {"E2.WAV", 659.255}, {"F2.WAV", 698.456},
    {"G2.WAV", 783.991}, {"A2.WAV", 880.000}, {"B2.WAV", 987.767}, {"C3.WAV", 1046.502},
};

// Clip lengths that give two copies a beat: 4410 / N rounds down to 2 from N = 1471 to 2205;
// the longest ones keep the beat closest to 0.4 s.
constexpr int kShortestClip = 2180;
constexpr int kLongestClip = 2205;
// A soft, round tone: a few harmonics falling away quickly, none above this.
constexpr double kHarmonics[] = {1.0, 0.38, 0.17, 0.08, 0.035};
constexpr double kHighestPartial = 4800;
constexpr double kPeak = 0.5;  // -6 dBFS, leaving room for the effects to stand out
// Long enough to take the click out of a join, short enough that the copies of a held note
// still sound as one tone.
constexpr double kEdgeFade = 0.0025;

struct Fit {
  int samples;
  int periods;
};

// The clip length and period count whose tone lies nearest the pitch.
Fit BestFit(double pitch) {
  Fit best{kLongestClip, 1};
  double bestError = 1e9;
  for (int n = kLongestClip; n >= kShortestClip; --n) {
    const int k = static_cast<int>(std::lround(pitch * n / kSampleRate));
    const double error = std::fabs(std::log2(k * static_cast<double>(kSampleRate) / n / pitch));
    if (error < bestError - 1e-12) {
      bestError = error;
      best = {n, k};
    }
  }
  return best;
}

std::vector<double> Tone(const Fit& fit) {
  std::vector<double> clip(fit.samples);
  const double frequency = static_cast<double>(fit.periods) * kSampleRate / fit.samples;
  for (int i = 0; i < fit.samples; ++i) {
    double s = 0;
    for (int h = 0; h < static_cast<int>(std::size(kHarmonics)); ++h) {
      if ((h + 1) * frequency > kHighestPartial) break;
      // Whole periods of every harmonic: the sample after the last is the first again.
      const double phase = 2 * M_PI * (h + 1) * fit.periods * static_cast<double>(i) / fit.samples;
      s += kHarmonics[h] * std::sin(phase);
    }
    clip[i] = s;
  }
  double largest = 0;
  for (double s : clip) largest = std::fmax(largest, std::fabs(s));
  for (double& s : clip) s *= kPeak / largest;
  // A note starts after silence or another note and gives way to either, so every clip rises
  // from silence and falls back to it; a tone cut in at full strength clicks at each join.
  FadeEnds(clip, kEdgeFade, kEdgeFade, kSampleRate);
  return clip;
}

}  // namespace

void SynthesiseNotes(const AssetFolder& folder) {
  for (const NoteClip& note : kNotes) {
    folder.Bytes(note.file, EncodeWave(Quantise(Tone(BestFit(note.pitch)))));
  }
}

}  // namespace art
