// SPDX-License-Identifier: MIT
// Both tunes played through the headless device and written as WAV files (into the build
// folder, audio-render/): the notes follow each other without a gap, each the clip repeated for
// its length, and the recording holds exactly that.
#include <fstream>
#include <iterator>
#include <optional>

#include "audio_fixture.h"
#include "tune_scores.h"
#include "platform/program.h"

namespace audio_test {
namespace {

using audio::Note;
using audio::NoteSounds;

// Note clips of known lengths: some fill a beat (4410 samples) exactly, some do not.
const uint32_t kClipSamples[8] = {441, 441, 500, 441, 630, 441, 441, 400};
const double kPitch[8] = {130.8, 146.8, 164.8, 174.6, 196.0, 220.0, 246.9, 261.6};

Bytes ClipSamples(int slot) {
  if (slot == 8) {
    const platform::Resource rest = platform::FindWaveResource(101);
    return Bytes(rest.bytes + 80, rest.bytes + 80 + 220);
  }
  return Tone(kClipSamples[slot], kPitch[slot]);
}

// Copies of each slot's clip for the note values of the tunes. A beat is 4410 samples: the
// 441-sample clips fit 10 to a beat, E2 (500) 8, G2 (630) 7, C3 (400) 11, the 110-sample rest 40.
uint32_t ExpectedCopies(uint16_t slot, uint16_t value) {
  const uint16_t values[6] = {2, 4, 8, 10, 12, 64};
  const uint32_t copies[9][6] = {
      {20, 10, 5, 25, 15, 0}, {20, 10, 5, 25, 15, 0},  {16, 8, 4, 20, 12, 0},
      {20, 10, 5, 25, 15, 0}, {14, 7, 3, 17, 10, 0},   {20, 10, 5, 25, 15, 0},
      {20, 10, 5, 25, 15, 0}, {22, 11, 5, 27, 16, 0},  {80, 40, 20, 100, 60, 2},
  };
  for (int i = 0; i < 6; ++i) {
    if (values[i] == value) return copies[slot][i];
  }
  ADD_FAILURE() << "no tune has a note of value " << value;
  return 0;
}

// What the device must have played: every note's clip, repeated for the note, back to back.
template <size_t N>
Bytes ExpectedPcm(const std::array<Note, N>& notes) {
  Bytes out;
  for (const Note& note : notes) {
    const Bytes clip = ClipSamples(note.slot);
    for (uint32_t i = 0; i < ExpectedCopies(note.slot, note.value); ++i) {
      out.insert(out.end(), clip.begin(), clip.end());
    }
  }
  return out;
}

class AudioRender : public AudioTest {
 protected:
  void SetUp() override {
    std::vector<Entry> entries;
    for (int i = 0; i < 8; ++i) entries.push_back({NoteSounds[i], ClipWav(ClipSamples(i))});
    OpenTestPackage(entries);
  }

  // Plays the game's tune and compares what the device played with the score.
  template <size_t N>
  void Render(const std::array<Note, N>& notes, const std::array<Note, N>& score,
              const std::string& name) {
    const std::string dir = std::string(KORVANE_BUILD_DIR) + "/audio-render";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + name;
    std::filesystem::remove(path);
    ASSERT_EQ(device.Record(path), "");
    std::optional<audio::Tune> tune;
    tune.emplace();
    ASSERT_EQ(audio::LoadTune(&*tune, &package, NoteSounds.data(), 9, notes.data(), N, 0, 1), 0u);
    ASSERT_EQ(audio::StartTune(&*tune), 0u);
    for (int i = 0; i < 2000 && !audio::TuneFinished(&*tune); ++i) Tick();
    ASSERT_TRUE(audio::TuneFinished(&*tune));
    ASSERT_EQ(tune->playedPass, 1);
    const uint64_t finishedAt = clock.Now();
    tune.reset();  // closes the device
    ASSERT_FALSE(device.IsOpen());
    ASSERT_EQ(device.FinishRecording(), "");

    std::ifstream file(path, std::ios::binary);
    const Bytes wav{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_GT(wav.size(), 44u);
    const Bytes pcm(wav.begin() + 44, wav.end());
    const Bytes expected = ExpectedPcm(score);
    // The file runs from the opening to the closing: the tune, then silence until it closed.
    EXPECT_EQ(pcm.size(), finishedAt * 11025 / 1000 * 2);
    ASSERT_GE(pcm.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pcm.begin()));
    EXPECT_TRUE(std::all_of(pcm.begin() + static_cast<ptrdiff_t>(expected.size()), pcm.end(),
                            [](uint8_t b) { return b == 0; }));
    EXPECT_LT(pcm.size() - expected.size(), 45u * 11025 / 1000 * 2 + 2)
        << "reclaimed within a frame tick of the last note's end";
    std::printf("%s: tune %.3f s, file %.3f s\n", name.c_str(), expected.size() / 22050.0,
                pcm.size() / 22050.0);
  }
};

TEST_F(AudioRender, TheIntroTune) { Render(audio::IntroTuneNotes, kIntroScore, "intro.wav"); }

TEST_F(AudioRender, TheGameTune) { Render(audio::GameTuneNotes, kGameScore, "game.wav"); }

}  // namespace
}  // namespace audio_test
