// SPDX-License-Identifier: MIT
// The game tune across a focus loss, heard through the headless device's recording: after the
// return it resumes two notes past the one that was sounding, and nothing sounds before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio_out.h"
#include "audio/tune.h"
#include "platform/program.h"
#include "support/files.h"
#include "support/game_package.h"
#include "support/run_korvane.h"

namespace {

// Each note clip holds one level of its own, so that every sample tells which note it belongs
// to; the rest is the embedded clip, all but silent.
constexpr uint32_t kClipSamples = 441;  // ten copies to a beat
constexpr int16_t Level(uint16_t slot) { return static_cast<int16_t>(1000 * (slot + 1)); }
bool Loud(int16_t sample) { return std::abs(sample) >= Level(0) / 2; }

constexpr int64_t Frame(int64_t ms) { return ms * 11025 / 1000; }

// The samples of the embedded clip's data chunk.
std::vector<int16_t> RestClip() {
  const platform::Resource rest = platform::FindWaveResource(101);
  const std::string bytes(reinterpret_cast<const char*>(rest.bytes), rest.size);
  const size_t data = bytes.find("data");
  if (data == std::string::npos || data + 8 > bytes.size()) return {};
  const auto* size = reinterpret_cast<const uint8_t*>(bytes.data() + data + 4);
  const size_t end = std::min(bytes.size(), data + 8 + (size[0] | size[1] << 8));
  std::vector<int16_t> samples;
  for (size_t at = data + 8; at + 1 < end; at += 2) {
    samples.push_back(static_cast<int16_t>(rest.bytes[at] | rest.bytes[at + 1] << 8));
  }
  return samples;
}

std::vector<int16_t> NotePcm(const audio::Note& note) {
  static const std::vector<int16_t> rest = RestClip();
  const std::vector<int16_t> clip =
      note.slot == 8 ? rest : std::vector<int16_t>(kClipSamples, Level(note.slot));
  const auto copies = audio::NoteCopies(note.value, static_cast<uint32_t>(4410 / clip.size()));
  std::vector<int16_t> out;
  for (uint32_t i = 0; i < copies; ++i) out.insert(out.end(), clip.begin(), clip.end());
  return out;
}

// The game tune from note `from` to its end, back to back.
std::vector<int16_t> TunePcm(size_t from) {
  std::vector<int16_t> out;
  for (size_t i = from; i < audio::GameTuneNotes.size(); ++i) {
    const std::vector<int16_t> note = NotePcm(audio::GameTuneNotes[i]);
    out.insert(out.end(), note.begin(), note.end());
  }
  return out;
}

std::string NotePackage(const korvane_test::TempFolder& folder) {
  std::vector<pkg::PackageEntry> entries = korvane_test::GamePackageEntries();
  for (uint16_t slot = 0; slot < 8; ++slot) {
    for (pkg::PackageEntry& entry : entries) {
      if (entry.name == audio::NoteSounds[slot]) {
        entry.bytes = korvane_test::MonoWav(std::vector<int16_t>(kClipSamples, Level(slot)));
      }
    }
  }
  const std::string path = folder.Path() + "/Data.pkg";
  korvane_test::WritePackage(path, entries);
  return path;
}

TEST(FocusTune, AfterAFocusLossTheTuneResumesTwoNotesOnWithNothingBeforeIt) {
  korvane_test::TempFolder folder;
  const std::string package = NotePackage(folder);
  constexpr int64_t kSelection = 12000;  // the logos are over and the game tune plays
  constexpr int64_t kAway = 1000;
  // Stops on notes of every kind: in the first bars, on a rest, late in the tune.
  for (int64_t into : {-3000, -1000, 2000, 5000, 8000}) {
    SCOPED_TRACE("focus lost " + std::to_string(into) + " ms into the selection screen");
    korvane_test::Sandbox sandbox;
    const std::string wav = sandbox.Root() + "/tune.wav";
    const korvane_test::RunResult run =
        sandbox.Run("wait " + std::to_string(kSelection + into) + "\nfocus-lost\nwait " +
                        std::to_string(kAway) + "\nfocus-gained\nwait 20000\n",
                    {"--data", package, "--audio-out", wav});
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const std::vector<int16_t> heard = korvane_test::WavSamples(wav);

    // The game tune begins with C3, which the intro never plays.
    const auto begin = std::find(heard.begin(), heard.end(), Level(7));
    ASSERT_NE(begin, heard.end());
    const int64_t start = begin - heard.begin();
    const int64_t stop = Frame(kSelection + into);
    const int64_t back = Frame(kSelection + into + kAway);
    ASSERT_LT(start, stop);

    // The note sounding at the stop, which the game has counted once it has sounded for a
    // frame step.
    size_t sounding = 0;
    int64_t at = start;
    while (at + static_cast<int64_t>(NotePcm(audio::GameTuneNotes[sounding]).size()) <= stop) {
      at += static_cast<int64_t>(NotePcm(audio::GameTuneNotes[sounding]).size());
      ++sounding;
      ASSERT_LT(sounding, audio::GameTuneNotes.size());
    }
    ASSERT_GE(stop - at, Frame(45)) << "note " << sounding << " had only just begun";
    const std::vector<int16_t> before = TunePcm(0);
    ASSERT_TRUE(std::equal(heard.begin() + start, heard.begin() + stop, before.begin()))
        << "the tune up to the stop";
    ASSERT_TRUE(std::all_of(heard.begin() + stop, heard.begin() + back, [](int16_t s) {
      return s == 0;
    })) << "silence while away";

    // Back: the first frame step resumes the tune two notes past the one sounding (never past
    // its last note), and nothing sounds before it.
    const size_t resume = std::min(sounding + 2, audio::GameTuneNotes.size() - 1);
    std::vector<int16_t> expected(static_cast<size_t>(Frame(45)), 0);
    const std::vector<int16_t> rest = TunePcm(resume);
    expected.insert(expected.end(), rest.begin(), rest.end());
    ASSERT_LE(back + static_cast<int64_t>(expected.size()), static_cast<int64_t>(heard.size()));
    const auto resumed = heard.begin() + back;
    const auto same = static_cast<size_t>(
        std::mismatch(expected.begin(), expected.end(), resumed).first - expected.begin());
    EXPECT_EQ(same, expected.size()) << "with note " << resume << " due first, the recording "
                                     << "differs " << same * 1000 / 11025 << " ms after the return";
    EXPECT_TRUE(std::none_of(resumed + static_cast<int64_t>(expected.size()), heard.end(), Loud))
        << "nothing after the tune's last note";
  }
}

}  // namespace
