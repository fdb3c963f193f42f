// SPDX-License-Identifier: MIT
// Tunes: their notes, starting, chaining, finishing, and resuming after an interruption.
#include "audio_fixture.h"
#include "tune_scores.h"

namespace audio_test {
namespace {

using audio::GameTuneNotes;
using audio::IntroTuneNotes;
using audio::Note;
using audio::NoteSounds;
using audio::StartTune;
using audio::StopAllSound;
using audio::Tune;
using audio::TuneFinished;
using audio::audioOut;
using platform::WaveHeader;

// Checks the tunes' stored notes against the written scores, then plays tunes on the headless
// device, where a clock moved on by Tick decides when buffers finish. Starting a tune fills the
// device queue up to ten buffers and parks one further note in audioOut. As buffers are reclaimed,
// the played position advances and later notes follow. The tests read the shared audioOut state,
// the device queue and the Tune's own counters together, since an interruption or a full queue
// leaves them at different positions.
double Beats(uint16_t value) {
  double beats = 0;
  const double lengths[] = {4, 2, 1, 0.5, 0.25, 0.125, 0.0625};
  // Bit 0 is the longest length and each higher bit halves it, so value 12 (bits 2 and 3) gives 1
  // + 0.5 = 1.5 beats and value 64 gives 0.0625. Bits above 6 add nothing.
  for (int bit = 0; bit < 7; ++bit) {
    if (value & (1 << bit)) beats += lengths[bit];
  }
  return beats;
}

template <size_t N>
double TotalBeats(const std::array<Note, N>& notes) {
  double beats = 0;
  for (const Note& note : notes) beats += Beats(note.value);
  return beats;
}

// Both arrays share N, so a tune with a note too many or too few does not even compile against its
// score.
template <size_t N>
void ExpectScore(const std::array<Note, N>& notes, const std::array<Note, N>& score) {
  for (size_t i = 0; i < N; ++i) {
    EXPECT_EQ(notes[i].slot, score[i].slot) << "note " << i;
    EXPECT_EQ(notes[i].value, score[i].value) << "note " << i;
  }
}

TEST(TuneNotes, BothTunesPlayTheirScoresNoteForNote) {
  ExpectScore(IntroTuneNotes, kIntroScore);
  ExpectScore(GameTuneNotes, kGameScore);
  EXPECT_DOUBLE_EQ(TotalBeats(kIntroScore), 11.0);
  EXPECT_DOUBLE_EQ(TotalBeats(kGameScore), 41.25);
  EXPECT_STREQ(NoteSounds[0], "C2.WAV");
  EXPECT_STREQ(NoteSounds[7], "C3.WAV");
  EXPECT_EQ(NoteSounds[8], nullptr);
}

class TuneTest : public AudioTest {
 protected:
  // Only slots 0 to 7 get a package entry. Slot 8, the rest, has a null name and plays the
  // embedded clip.
  void SetUp() override {
    std::vector<Entry> entries;
    for (uint8_t i = 0; i < 8; ++i) entries.push_back({NoteSounds[i], ShortClip(i + 1)});
    OpenTestPackage(entries);
  }

  void LoadIntro(Tune& tune) {
    // A failed ASSERT here leaves only this helper and the calling test runs on. The 14 must match
    // the length of the note array, and the closing 1 asks for a single pass.
    ASSERT_EQ(audio::LoadTune(&tune, &package, NoteSounds.data(), 9, IntroTuneNotes.data(), 14, 0,
                              1),
              0u);
  }
  void LoadGame(Tune& tune) {
    ASSERT_EQ(audio::LoadTune(&tune, &package, NoteSounds.data(), 9, GameTuneNotes.data(), 58, 0,
                              1),
              0u);
  }

  // Frame ticks until the condition holds; false if it never does within a minute.
  template <typename Condition>
  bool TickUntil(Condition condition) {
    // The condition is tested before each tick, so one that already holds costs no time. 60000 /
    // 45 gives 1333 ticks, and the return after the loop tests the result of the last one.
    for (int i = 0; i < 60000 / 45; ++i) {
      if (condition()) return true;
      Tick();
    }
    return condition();
  }

  // Whether header belongs to the Sound or one of its clones.
  static bool OfSound(const WaveHeader* header, const audio::Sound& sound) {
    for (const audio::Sound* s = &sound; s != nullptr; s = s->clone.get()) {
      if (&s->header == header) return true;
    }
    return false;
  }
};

TEST_F(TuneTest, StartingTheIntroWritesNoteZeroChainsNinePartsAndParksTheEleventh) {
  Tune intro;
  LoadIntro(intro);
  ASSERT_EQ(StartTune(&intro), 0u);
  const auto queued = device.QueuedHeaders();
  ASSERT_EQ(queued.size(), 10u);
  EXPECT_EQ(queued[0], &intro.sounds[0].header);
  // One copy is 110 samples of 2 bytes, so 20 copies make 4400 bytes.
  EXPECT_EQ(queued[0]->bufferLength, 20u * 220) << "C2, an eighth";
  // The test clips are 110 samples, 40 copies to a beat: eighths 20, quarters 40, a dotted
  // quarter 60.
  const uint32_t copies[10] = {20, 20, 40, 20, 20, 60, 20, 20, 20, 40};
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_TRUE(OfSound(queued[i], intro.sounds[kIntroScore[i].slot])) << "note " << i;
    EXPECT_EQ(queued[i]->bufferLength, copies[i] * 220) << i;
  }
  EXPECT_EQ(audioOut.queuedCount, 10u);
  EXPECT_EQ(audioOut.currentTune, &intro);
  ASSERT_EQ(audioOut.parked.present, 1);
  // Note 10 is {3, 8}. Slot 3 is already queued for notes 4, 6 and 8, yet the parking place names
  // the Sound itself and not a clone.
  EXPECT_EQ(audioOut.parked.sound, &intro.sounds[3]);
  EXPECT_EQ(audioOut.parked.value, 8u);
  // The queued position already stands on the parked note, while the played position still stands
  // on note 0.
  EXPECT_EQ(intro.queuedIndex, 10);
  EXPECT_EQ(intro.playedIndex, 0);
  EXPECT_FALSE(TuneFinished(&intro));
}

TEST_F(TuneTest, TheIntroFinishesWhenItsLastNoteIsReclaimed) {
  Tune intro;
  LoadIntro(intro);
  ASSERT_EQ(StartTune(&intro), 0u);
  ASSERT_TRUE(TickUntil([&] { return TuneFinished(&intro); }));
  EXPECT_EQ(intro.playedPass, 1);
  // The played position stays on the last note after the end, so only playedPass tells a finished
  // pass from one whose last note still sounds.
  EXPECT_EQ(intro.playedIndex, 13);
  EXPECT_EQ(intro.interrupted, 0);
  EXPECT_EQ(audioOut.queuedCount, 0u);
  EXPECT_EQ(audioOut.currentTune, nullptr);
  EXPECT_EQ(device.FinishedBuffers(), 14u);
  // Eleven beats of 40 copies of 110 samples, reclaimed within one frame tick.
  const uint64_t end = (11 * 40 * 110 * 1000 + 11024) / 11025;
  // 48400 samples at 11025 a second last 4390.02 ms, rounded up to 4391. The clock must therefore
  // read from 4391 to 4435.
  EXPECT_GE(clock.Now(), end);
  EXPECT_LT(clock.Now(), end + 45);
}

TEST_F(TuneTest, AnInterruptionAtNoteTwentyResumesAtTwentyTwo) {
  Tune game;
  LoadGame(game);
  ASSERT_EQ(StartTune(&game), 0u);
  ASSERT_TRUE(TickUntil([&] { return game.playedIndex == 20; }));
  EXPECT_EQ(StopAllSound(), 0u);
  EXPECT_TRUE(TuneFinished(&game));
  EXPECT_EQ(game.interrupted, 1);
  // The note parked behind the full queue (note 30) goes with the stop: played later, it would
  // sound ahead of the resumed tune.
  EXPECT_EQ(audioOut.parked.present, 0);
  audio::ServiceAudio();
  ASSERT_EQ(audioOut.queuedCount, 0u);
  EXPECT_EQ(device.QueuedBuffers(), 0u);

  ASSERT_EQ(StartTune(&game), 0u);
  const auto queued = device.QueuedHeaders();
  ASSERT_GE(queued.size(), 1u);
  EXPECT_EQ(queued[0], &game.sounds[3].header) << "note 22 is F2";
  EXPECT_EQ(queued[0]->bufferLength, 20u * 220) << "an eighth";
  EXPECT_EQ(game.interrupted, 0);
  EXPECT_FALSE(TuneFinished(&game));

  // The resumed pass plays to its end as a whole pass: the next start begins afresh.
  ASSERT_TRUE(TickUntil([&] { return TuneFinished(&game); }));
  EXPECT_EQ(game.interrupted, 0);
  EXPECT_EQ(game.playedPass, 1);
  ASSERT_EQ(StartTune(&game), 0u);
  EXPECT_EQ(device.QueuedHeaders().front(), &game.sounds[7].header) << "note 0 is C3";
}

TEST_F(TuneTest, AnInterruptionOnTheLastNoteCountsThePassAndTheNextStartBeginsAgain) {
  Tune intro;
  LoadIntro(intro);
  ASSERT_EQ(StartTune(&intro), 0u);
  // Note 13 is the last, so there is nothing left to resume. The stop must count the pass at once
  // instead of marking the tune interrupted.
  ASSERT_TRUE(TickUntil([&] { return intro.playedIndex == 13; }));
  ASSERT_EQ(device.QueuedBuffers(), 1u) << "the closing rest still sounds";
  EXPECT_EQ(StopAllSound(), 0u);
  EXPECT_EQ(intro.playedPass, 1);
  EXPECT_EQ(intro.interrupted, 0);
  EXPECT_TRUE(TuneFinished(&intro));
  audio::ServiceAudio();

  ASSERT_EQ(StartTune(&intro), 0u);
  // No note was parked behind the closing rest, so here note 0 itself heads the queue.
  EXPECT_EQ(device.QueuedHeaders().front(), &intro.sounds[0].header);
  EXPECT_EQ(intro.playedIndex, 0);
  EXPECT_EQ(intro.playedPass, 0);
  EXPECT_EQ(intro.queuedIndex, 10);
}

TEST_F(TuneTest, ATuneOfTwoPassesPlaysItsNotesTwice) {
  Tune tune;
  // Value 64 is a sixteenth of a beat: 40 / 16 = 2.5, cut to 2 copies of a 110-sample clip.
  const Note notes[] = {{0, 64}, {1, 64}, {8, 64}};
  ASSERT_EQ(audio::LoadTune(&tune, &package, NoteSounds.data(), 9, notes, 3, 0, 2), 0u);
  ASSERT_EQ(StartTune(&tune), 0u);
  // Two passes of three notes stay below the limit of ten, so the start queues them all.
  // queuedPass counts from 0 and already shows the second pass, whereas playedPass counts
  // completed ones.
  EXPECT_EQ(device.QueuedBuffers(), 6u);
  EXPECT_EQ(tune.queuedPass, 1);
  ASSERT_TRUE(TickUntil([&] { return TuneFinished(&tune); }));
  EXPECT_EQ(tune.playedPass, 2);
  EXPECT_EQ(device.FinishedBuffers(), 6u);
}

TEST_F(TuneTest, LoadingStopsAtTheFirstMissingClip) {
  Tune tune;
  const char* names[] = {"C2.WAV", "MISSING.WAV", "D2.WAV"};
  const Note notes[] = {{1, 8}, {0, 8}};
  EXPECT_EQ(audio::LoadTune(&tune, &package, names, 3, notes, 2, 0, 1), 1u);
  EXPECT_EQ(tune.sounds[0].loaded, 1);
  EXPECT_EQ(tune.sounds[1].loaded, 0);
  // D2.WAV is in the package, but loading ended at the name before it. That is also why there is
  // one message.
  EXPECT_EQ(tune.sounds[2].loaded, 0);
  EXPECT_EQ(messageBoxCalls.size(), 1u);
  // The first note is the missing one: nothing plays, and the tune counts as stopped.
  EXPECT_EQ(StartTune(&tune), 1u);
  EXPECT_EQ(device.QueuedBuffers(), 0u);
  EXPECT_TRUE(TuneFinished(&tune));
}

TEST_F(TuneTest, ATuneThatCannotSoundCountsAsFinishedSoNobodyWaitsForItsEnd) {
  // Without a wave device every write fails; the logo screens wait for the intro to finish.
  device.SetDeviceCount(0);
  Tune intro;
  LoadIntro(intro);
  EXPECT_NE(StartTune(&intro), 0u);
  EXPECT_EQ(audioOut.queuedCount, 0u);
  EXPECT_TRUE(TuneFinished(&intro));
}

// However a start fails to sound, nothing of it was heard: the tune counts as played out, so
// the logo screens need not wait, and every later start begins at its first note again.
struct SilentStart {
  const char* what;
  uint32_t deviceCount;
  const char* missingClip;  // a note clip that is not in the package, or none
};

class SilentStartTest : public TuneTest, public ::testing::WithParamInterface<SilentStart> {
 protected:
  void SetUp() override {
    std::vector<Entry> entries;
    for (uint8_t i = 0; i < 8; ++i) {
      const char* name = NoteSounds[i];
      const char* missing = GetParam().missingClip;
      if (missing == nullptr || std::string(name) != missing) {
        entries.push_back({name, ShortClip(i + 1)});
      }
    }
    OpenTestPackage(entries);
    device.SetDeviceCount(GetParam().deviceCount);
  }
};

TEST_P(SilentStartTest, TheNextStartBeginsAtTheFirstNote) {
  Tune game;
  // Loading stops at a missing clip: with E2 gone, only C2 and D2 load, and note 0 is C3.
  // What it loaded is shown by the starts below, with a device or without.
  static_cast<void>(
      audio::LoadTune(&game, &package, NoteSounds.data(), 9, GameTuneNotes.data(), 58, 0, 1));
  for (int start = 1; start <= 3; ++start) {
    EXPECT_NE(StartTune(&game), 0u) << "start " << start;
    EXPECT_EQ(device.QueuedBuffers(), 0u) << "start " << start;
    EXPECT_TRUE(TuneFinished(&game)) << "start " << start;
    EXPECT_EQ(game.interrupted, 0) << "start " << start;
    EXPECT_EQ(game.queuedIndex, 0) << "start " << start;
    EXPECT_EQ(game.playedIndex, 0) << "start " << start;
    // A focus loss between two starts stops a tune that is still the channel's current one
    // (without a device there is nothing to reset).
    static_cast<void>(StopAllSound());
    Tick();
  }
  if (GetParam().deviceCount == 0) {
    // Once a device is there again the tune plays from note 0, C3.
    device.SetDeviceCount(1);
    ASSERT_EQ(StartTune(&game), 0u);
    EXPECT_EQ(device.QueuedHeaders().front(), &game.sounds[7].header);
    EXPECT_FALSE(TuneFinished(&game));
  }
}

INSTANTIATE_TEST_SUITE_P(Tunes, SilentStartTest,
                         ::testing::Values(SilentStart{"NoDevice", 0, nullptr},
                                           SilentStart{"FirstClipMissing", 1, "C3.WAV"},
                                           SilentStart{"DamagedE2", 1, "E2.WAV"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TuneTest, ATuneStartedBehindQueuedSoundIsNotFinished) {
  Tune intro, game;
  LoadIntro(intro);
  LoadGame(game);
  ASSERT_EQ(StartTune(&intro), 0u);
  // The game tune's first note is parked behind the intro's ten buffers: it will play.
  EXPECT_EQ(StartTune(&game), 0u);
  EXPECT_GT(audioOut.queuedCount, 0u);
  EXPECT_FALSE(TuneFinished(&game));
}

TEST_F(TuneTest, ATuneWithoutSoundsOrNotesPlaysNothing) {
  Tune noNames, noSounds, noNotes;
  const Note notes[] = {{0, 8}};
  EXPECT_EQ(audio::LoadTune(&noNames, &package, nullptr, 1, notes, 1, 0, 1), 1u);
  EXPECT_EQ(audio::LoadTune(&noSounds, &package, NoteSounds.data(), 0, notes, 1, 0, 1), 1u);
  // Missing names or a zero sound count fail the load, but an empty note list loads and is refused
  // only by StartTune. Callers of NextQueuedNote must expect null.
  EXPECT_EQ(audio::LoadTune(&noNotes, &package, NoteSounds.data(), 1, notes, 0, 0, 1), 0u);
  EXPECT_EQ(StartTune(&noNotes), 1u);
  EXPECT_EQ(audio::NextQueuedNote(&noNotes), nullptr);
  EXPECT_EQ(device.QueuedBuffers(), 0u);
}

}  // namespace
}  // namespace audio_test
