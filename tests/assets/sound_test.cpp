// SPDX-License-Identifier: MIT
// The clips: notes that loop seamlessly and fill a beat at 150 beats a minute, effects that
// start and end softly, and nothing louder than -3 dBFS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "asset_files.h"

namespace asset_test {
namespace {

constexpr int kRate = 11025;
constexpr int kMinus3dB = 23197;  // 32768 at -3 dBFS

class Sounds : public ::testing::Test {
 protected:
  void SetUp() override { entries_ = ReadPackage(BuiltPackagePath()); }
  Clip ClipNamed(const std::string& name) {
    EXPECT_TRUE(entries_.count(name)) << name;
    return entries_.count(name) ? ParseWave(entries_.at(name)) : Clip{};
  }
  std::map<std::string, std::vector<uint8_t>> entries_;
};

struct Note {
  const char* file;
  double pitch;
};
// One octave of C major, C5 to C6.
const Note kNotes[] = {{"C2.WAV", 523.251}, {"D2.WAV", 587.330}, {"E2.WAV", 659.255},
                       {"F2.WAV", 698.456}, {"G2.WAV", 783.991}, {"A2.WAV", 880.000},
                       {"B2.WAV", 987.767}, {"C3.WAV", 1046.502}};

// The magnitude of every frequency bin of the clip taken as one period of a loop.
std::vector<double> Spectrum(const std::vector<int16_t>& samples) {
  const size_t n = samples.size();
  std::vector<double> power(n / 2 + 1);
  for (size_t bin = 0; bin < power.size(); ++bin) {
    std::complex<double> sum = 0;
    const std::complex<double> step = std::polar(1.0, -2 * M_PI * bin / n);
    std::complex<double> turn = 1;
    for (size_t i = 0; i < n; ++i, turn *= step) sum += turn * static_cast<double>(samples[i]);
    power[bin] = std::norm(sum);
  }
  return power;
}

TEST_F(Sounds, NotesFillABeatAt150BeatsAMinute) {
  for (const Note& note : kNotes) {
    SCOPED_TRACE(note.file);
    const Clip clip = ClipNamed(note.file);
    ASSERT_EQ(clip.rate, 11025u);
    const uint32_t clipBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    // The game's copy count, from the clip's declared byte rate.
    const uint32_t copies = clip.bytesPerSecond * 60 / (clipBytes * 150);
    ASSERT_GE(copies, 2u) << "an eighth note would be silent";
    const double samples = static_cast<double>(clip.samples.size());
    EXPECT_NEAR(copies * samples / kRate, 0.4, 0.010) << "a beat";
    EXPECT_NEAR((copies >> 1) * samples / kRate, 0.2, 0.010) << "an eighth";
  }
}

TEST_F(Sounds, NotesAreWholePeriodsOfTheirPitch) {
  for (const Note& note : kNotes) {
    SCOPED_TRACE(note.file);
    const Clip clip = ClipNamed(note.file);
    ASSERT_FALSE(clip.samples.empty());
    const std::vector<double> power = Spectrum(clip.samples);
    const size_t fundamental =
        std::max_element(power.begin() + 1, power.end()) - power.begin();
    double total = 0, off = 0;
    for (size_t bin = 1; bin < power.size(); ++bin) {
      total += power[bin];
      if (bin % fundamental != 0) off += power[bin];
    }
    // The fades at the clip's ends spread about 1% of its energy between the harmonics; a tone
    // out of step with the clip's length smears far more.
    EXPECT_LT(off / total, 0.02);
    const double frequency = fundamental * static_cast<double>(kRate) / clip.samples.size();
    EXPECT_NEAR(1200 * std::log2(frequency / note.pitch), 0.0, 3.0) << frequency << " Hz";
  }
}

TEST_F(Sounds, NotesRiseFromSilenceAndFallBackToIt) {
  // A note follows silence, another note or a copy of itself, so a clip that starts or ends
  // at strength clicks at the join: a step in the wave that spreads over every frequency.
  for (const Note& note : kNotes) {
    SCOPED_TRACE(note.file);
    const Clip clip = ClipNamed(note.file);
    ASSERT_GT(clip.samples.size(), 100u);
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(int{s}));
    constexpr size_t kEdge = 5;  // half a millisecond
    for (size_t i = 0; i < kEdge; ++i) {
      EXPECT_LT(std::abs(int{clip.samples[i]}), peak / 10) << "sample " << i;
      EXPECT_LT(std::abs(int{clip.samples[clip.samples.size() - 1 - i]}), peak / 10)
          << "sample " << i << " from the end";
    }
  }
}

TEST_F(Sounds, NotesHoldASteadyLevel) {
  // A note is its clip repeated, so any swell inside the clip would pulse.
  for (const Note& note : kNotes) {
    SCOPED_TRACE(note.file);
    const Clip clip = ClipNamed(note.file);
    const size_t quarter = clip.samples.size() / 4;
    ASSERT_GT(quarter, 0u);
    std::vector<int> peaks;
    for (int part = 0; part < 4; ++part) {
      int peak = 0;
      for (size_t i = part * quarter; i < (part + 1) * quarter; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(clip.samples[i])));
      }
      peaks.push_back(peak);
    }
    const auto [low, high] = std::minmax_element(peaks.begin(), peaks.end());
    EXPECT_GT(*low, *high * 0.95);
  }
}

TEST_F(Sounds, EffectsAreShortAndStartAndEndSoftly) {
  struct Effect {
    const char* file;
    double shortest, longest;
  };
  for (const Effect& effect : {Effect{"BANANA.WAV", 0.3, 1.5},
                               Effect{"Small Crowd Cheer.wav", 1.5, 3.0}}) {
    SCOPED_TRACE(effect.file);
    const Clip clip = ClipNamed(effect.file);
    ASSERT_GT(clip.samples.size(), 20u);
    const double seconds = static_cast<double>(clip.samples.size()) / kRate;
    EXPECT_GE(seconds, effect.shortest);
    EXPECT_LE(seconds, effect.longest);
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_LE(std::abs(clip.samples[i]), 330) << "sample " << i;
      EXPECT_LE(std::abs(clip.samples[clip.samples.size() - 1 - i]), 330) << "from the end " << i;
    }
  }
}

TEST_F(Sounds, EverySoundIsInTheClipFormatAndPeaksAtMinus3dBOrBelow) {
  const char* names[] = {"C2.WAV", "D2.WAV", "E2.WAV", "F2.WAV", "G2.WAV", "A2.WAV",
                         "B2.WAV", "C3.WAV", "BANANA.WAV", "Small Crowd Cheer.wav"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const Clip clip = ClipNamed(name);
    EXPECT_EQ(clip.formatTag, 1);
    EXPECT_EQ(clip.channels, 1);
    EXPECT_EQ(clip.rate, 11025u);
    EXPECT_EQ(clip.bytesPerSecond, 22050u);
    EXPECT_EQ(clip.bits, 16);
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LE(peak, kMinus3dB);
    EXPECT_GE(peak, kMinus3dB / 4) << "too quiet to hear over the tune";
  }
}

}  // namespace
}  // namespace asset_test
