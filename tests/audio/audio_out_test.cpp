// SPDX-License-Identifier: MIT
// The wave-output channel: note buffers, priority, parking, clones, reclaiming and the ring.
#include <optional>

#include "audio_fixture.h"

namespace audio_test {
namespace {

using audio::PlaySample;
using audio::ServiceAudio;
using audio::Sound;
using audio::StopAllSound;
using audio::audioOut;
using platform::WaveHeader;

constexpr uint32_t kClipBytes = 220;  // 40 copies to a beat

// A clip whose header claims 0xFFFFFFFF bytes a second.
Bytes LiarClip() {
  Bytes wav = ShortClip(4);
  for (int i = 0; i < 4; ++i) wav[28 + i] = 0xFF;
  return wav;
}

class AudioOutTest : public AudioTest {
 protected:
  void SetUp() override {
    OpenTestPackage({{"N0.WAV", ShortClip(1)},
                     {"N1.WAV", ShortClip(2)},
                     {"N2.WAV", ShortClip(3)},
                     {"FX.WAV", ClipWav(Pattern(2000, 9))},
                     // 9000 bytes last longer than a beat: no whole copy fits.
                     {"LONG.WAV", ClipWav(Pattern(9000, 5))},
                     {"LIAR.WAV", LiarClip()}});
  }

  void Load(Sound& sound, const char* name, uint32_t priority) {
    ASSERT_EQ(audio::LoadSound(&sound, &package, name, priority), 0u);
  }

  // Lets virtual time run until the device has nothing queued, then reclaims.
  void PlayOut() {
    while (device.QueuedBuffers() > 0) clock.Advance(5);
    ServiceAudio();
  }

  bool Flag(const Sound& sound, uint32_t flag) {
    return (platform::LoadFlags(&sound.header) & flag) != 0;
  }

  static constexpr const char* kNames[] = {"N0.WAV", "N1.WAV", "N2.WAV"};
};

struct CopyCase {
  audio::NoteValue value;
  uint32_t copies;
};

class NoteBuffer : public AudioOutTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(NoteBuffer, HoldsTheClipRepeatedForTheNoteLength) {
  Sound sound;
  Load(sound, "N0.WAV", 0);
  ASSERT_EQ(audio::CopiesPerBeat(&sound), 40u);
  const auto [value, copies] = GetParam();
  ASSERT_EQ(PlaySample(&sound, value, nullptr), 0u);
  const WaveHeader& header = sound.header;
  ASSERT_EQ(header.bufferLength, copies * kClipBytes);
  for (uint32_t i = 0; i < header.bufferLength; ++i) {
    ASSERT_EQ(header.data[i], sound.clip[i % kClipBytes]) << "byte " << i;
  }
  EXPECT_TRUE(Flag(sound, platform::kWhdrInQueue));
  EXPECT_EQ(device.QueuedHeaders(), std::vector<WaveHeader*>{&sound.header});
}

INSTANTIATE_TEST_SUITE_P(
    Values, NoteBuffer,
    ::testing::Values(CopyCase{8, 20}, CopyCase{12, 60}, CopyCase{64, 2}, CopyCase{4, 40},
                      CopyCase{2, 80}, CopyCase{10, 100}, CopyCase{1, 160}, CopyCase{16, 10},
                      CopyCase{32, 5}, CopyCase{128, 0}),
    [](const auto& info) { return "Value" + std::to_string(info.param.value); });

// Copies of a clip for each note value, with R copies to a beat: a whole note 4R, a half 2R, a
// quarter R, and the shorter ones R shifted down, which drops the remainder of an odd R.
TEST(NoteCopies, EachLengthBitAddsItsShareOfTheBeat) {
  const struct {
    audio::NoteValue value;
    uint32_t r, copies;
  } cases[] = {
      {4, 40, 40},  {8, 40, 20},  {12, 40, 60},  {10, 40, 100}, {2, 40, 80},  {64, 40, 2},
      {4, 41, 41},  {8, 41, 20},  {12, 41, 61},  {10, 41, 102}, {64, 41, 2},  {16, 41, 10},
      {8, 7, 3},    {12, 7, 10},  {10, 7, 17},   {16, 7, 1},    {32, 7, 0},   {64, 7, 0},
      {1, 7, 28},   {127, 7, 53}, {127, 15, 116}, {12, 11, 16}, {10, 11, 27}, {8, 1, 0},
      {4, 1, 1},    {1, 1, 4},    {4, 0, 0},     {0, 40, 0},    {128, 40, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(audio::NoteCopies(c.value, c.r), c.copies) << "value " << c.value << ", R " << c.r;
  }
}

TEST_F(AudioOutTest, AClipClaimingAHugeByteRateStillMakesNotesOfTheDevicesBeat) {
  // The clip still plays at the device's 22050 bytes a second.
  Sound liar;
  Load(liar, "LIAR.WAV", 0);
  ASSERT_EQ(liar.format->avgBytesPerSec, 0xFFFFFFFFu);
  EXPECT_EQ(audio::CopiesPerBeat(&liar), 40u);
  ASSERT_EQ(PlaySample(&liar, 1, nullptr), 0u);
  EXPECT_EQ(liar.header.bufferLength, 160u * kClipBytes) << "a whole note, four beats";
}

TEST_F(AudioOutTest, ValueZeroWritesTheClipItself) {
  Sound sound;
  Load(sound, "N0.WAV", 0);
  ASSERT_EQ(PlaySample(&sound, 0, nullptr), 0u);
  EXPECT_EQ(sound.header.data, sound.clip.get());
  EXPECT_EQ(sound.header.bufferLength, kClipBytes);
}

TEST_F(AudioOutTest, AClipLongerThanABeatIsAnEmptyBufferThatStillCountsAsANote) {
  audio::Tune tune;
  const char* names[] = {"LONG.WAV"};
  const audio::Note notes[] = {{0, 8}, {0, 4}};
  ASSERT_EQ(audio::LoadTune(&tune, &package, names, 1, notes, 2, 0, 1), 0u);
  EXPECT_EQ(audio::CopiesPerBeat(&tune.sounds[0]), 0u);
  ASSERT_EQ(audio::StartTune(&tune), 0u);
  // The second note finds the Sound still queued and goes to its clone.
  ASSERT_EQ(device.QueuedBuffers(), 2u);
  EXPECT_EQ(tune.sounds[0].header.bufferLength, 0u);
  ASSERT_NE(tune.sounds[0].clone, nullptr);
  EXPECT_EQ(tune.sounds[0].clone->header.bufferLength, 0u);
  Tick();
  EXPECT_EQ(tune.playedIndex, 1);
  EXPECT_TRUE(audio::TuneFinished(&tune));
  EXPECT_EQ(tune.playedPass, 1);
}

TEST_F(AudioOutTest, AnEffectCutsQueuedNotesAndStartsAtOnce) {
  audio::Tune tune;
  const audio::Note notes[] = {{0, 8}, {1, 8}, {2, 8}, {0, 8}, {1, 8}};
  ASSERT_EQ(audio::LoadTune(&tune, &package, kNames, 3, notes, 5, 0, 1), 0u);
  Sound effect;
  Load(effect, "FX.WAV", 1);
  ASSERT_EQ(audio::StartTune(&tune), 0u);
  ASSERT_EQ(audioOut.queuedCount, 5u);

  EXPECT_EQ(PlaySample(&effect, 0, nullptr), 0u);
  EXPECT_EQ(device.QueuedHeaders(), std::vector<WaveHeader*>{&effect.header});
  EXPECT_EQ(tune.interrupted, 1);
  EXPECT_TRUE(audio::TuneFinished(&tune));
  EXPECT_EQ(audioOut.currentTune, nullptr);
  EXPECT_EQ(audioOut.currentPriority, 1u);
  // The five cut buffers wait in the ring until the next service reclaims them, without
  // counting as played notes of the tune.
  EXPECT_EQ(audioOut.queuedCount, 6u);
  ServiceAudio();
  EXPECT_EQ(audioOut.queuedCount, 1u);
  EXPECT_EQ(tune.playedIndex, 0);
  EXPECT_FALSE(Flag(tune.sounds[0], platform::kWhdrDone));
}

TEST_F(AudioOutTest, ANoteAskedForDuringAnEffectQueuesBehindIt) {
  Sound effect, note;
  Load(effect, "FX.WAV", 1);
  Load(note, "N0.WAV", 0);
  ASSERT_EQ(PlaySample(&effect, 0, nullptr), 0u);
  EXPECT_EQ(PlaySample(&note, 8, nullptr), 0u);
  EXPECT_EQ(device.QueuedHeaders(), (std::vector<WaveHeader*>{&effect.header, &note.header}));
  EXPECT_EQ(audioOut.currentPriority, 0u);
}

TEST_F(AudioOutTest, TheEleventhRequestIsParkedAndPlayedWhenABufferFinishes) {
  Sound sound;
  Load(sound, "N0.WAV", 0);
  for (int i = 0; i < 10; ++i) static_cast<void>(PlaySample(&sound, 0, nullptr));
  ASSERT_EQ(device.QueuedBuffers(), 10u);
  EXPECT_EQ(PlaySample(&sound, 4, nullptr), 0u);
  EXPECT_EQ(device.QueuedBuffers(), 10u);
  ASSERT_EQ(audioOut.parked.present, 1);
  EXPECT_EQ(audioOut.parked.sound, &sound);
  EXPECT_EQ(audioOut.parked.value, 4u);

  clock.Advance(10);  // the first 110 samples have played
  ServiceAudio();
  EXPECT_EQ(audioOut.parked.present, 0);
  // The Sound's own buffer was the one that finished, so the Sound itself takes the request.
  const auto queued = device.QueuedHeaders();
  ASSERT_EQ(queued.size(), 10u);
  EXPECT_EQ(queued.back(), &sound.header);
  EXPECT_EQ(sound.header.bufferLength, 40 * kClipBytes);
}

TEST_F(AudioOutTest, AParkedRequestGivesWayOnlyToOneOfAtLeastItsPriority) {
  Sound effect, note, other;
  Load(effect, "FX.WAV", 1);
  Load(note, "N0.WAV", 0);
  Load(other, "N1.WAV", 0);
  for (int i = 0; i < 10; ++i) static_cast<void>(PlaySample(&effect, 0, nullptr));
  ASSERT_EQ(audioOut.queuedCount, 10u);

  EXPECT_EQ(PlaySample(&note, 8, nullptr), 0u);  // parked with the effect's priority in force
  EXPECT_EQ(audioOut.parked.sound, &note);
  EXPECT_EQ(audioOut.parked.priority, 1u);
  EXPECT_EQ(PlaySample(&other, 8, nullptr), 0u);  // priority 0 is below the parked one: dropped
  EXPECT_EQ(audioOut.parked.sound, &note);
  EXPECT_EQ(PlaySample(&effect, 0, nullptr), 0u);  // priority 1 is not: it takes the place
  EXPECT_EQ(audioOut.parked.sound, &effect);
  EXPECT_EQ(audioOut.queuedCount, 10u);
}

TEST_F(AudioOutTest, ASoundStillQueuedPlaysThroughItsCloneChain) {
  std::optional<Sound> sound;
  sound.emplace();
  Load(*sound, "N0.WAV", 0);
  EXPECT_EQ(PlaySample(&*sound, 8, nullptr), 0u);
  EXPECT_EQ(PlaySample(&*sound, 8, nullptr), 1u);  // handed to a clone
  EXPECT_EQ(PlaySample(&*sound, 8, nullptr), 1u);
  Sound* clone = sound->clone.get();
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(clone->clone, nullptr);
  EXPECT_EQ(clone->clone->clone, nullptr);
  EXPECT_EQ(audioOut.cloneCount, 2);
  EXPECT_EQ(device.QueuedHeaders(),
            (std::vector<WaveHeader*>{&sound->header, &clone->header, &clone->clone->header}));
  EXPECT_EQ(clone->isClone, 1);
  EXPECT_NE(clone->clip, sound->clip);
  EXPECT_EQ(Bytes(clone->clip.get(), clone->clip.get() + kClipBytes),
            Bytes(sound->clip.get(), sound->clip.get() + kClipBytes));

  PlayOut();
  EXPECT_EQ(audioOut.queuedCount, 0u);
  EXPECT_EQ(PlaySample(&*sound, 8, nullptr), 0u);
  EXPECT_EQ(device.QueuedHeaders(), std::vector<WaveHeader*>{&sound->header});
  EXPECT_EQ(audioOut.cloneCount, 2) << "clones stay for reuse";
  PlayOut();

  sound.reset();
  EXPECT_EQ(audioOut.cloneCount, 0);
  EXPECT_EQ(audioOut.soundList, nullptr);
}

// A finished buffer that has not been reclaimed yet still belongs to the ring: taking the
// Sound's header for a new buffer would lose that report and leave queuedCount high for ever.
TEST_F(AudioOutTest, ASoundFinishedButNotYetReclaimedPlaysThroughAClone) {
  Sound sound;
  Load(sound, "N0.WAV", 0);
  ASSERT_EQ(PlaySample(&sound, 0, nullptr), 0u);
  clock.Advance(20);
  ASSERT_TRUE(Flag(sound, platform::kWhdrDone));
  EXPECT_EQ(PlaySample(&sound, 0, nullptr), 1u);
  ASSERT_NE(sound.clone, nullptr);
  EXPECT_EQ(device.QueuedHeaders(), std::vector<WaveHeader*>{&sound.clone->header});
  ServiceAudio();
  EXPECT_EQ(audioOut.queuedCount, 1u);
  PlayOut();
  EXPECT_EQ(audioOut.queuedCount, 0u);
}

TEST_F(AudioOutTest, HeadersOfAStoppedRunAreReclaimedWithoutAdvancingTheTune) {
  audio::Tune tune;
  const audio::Note notes[] = {{0, 0}, {1, 0}, {2, 0}, {0, 0}, {1, 0}, {2, 0}};
  ASSERT_EQ(audio::LoadTune(&tune, &package, kNames, 3, notes, 6, 0, 1), 0u);
  ASSERT_EQ(audio::StartTune(&tune), 0u);
  clock.Advance(20);  // two notes of 10 ms have played
  ServiceAudio();
  ASSERT_EQ(tune.playedIndex, 2);
  ASSERT_EQ(audioOut.queuedCount, 4u);

  EXPECT_EQ(StopAllSound(), 0u);
  EXPECT_EQ(device.QueuedBuffers(), 0u);
  EXPECT_EQ(audioOut.queuedCount, 4u);
  ServiceAudio();
  EXPECT_EQ(audioOut.queuedCount, 0u);
  EXPECT_EQ(tune.playedIndex, 2);
  EXPECT_EQ(tune.interrupted, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Flag(tune.sounds[i], platform::kWhdrDone | platform::kWhdrPrepared));
  }
}

TEST_F(AudioOutTest, OnceEverythingIsReclaimedTheChannelGoesIdle) {
  Sound effect;
  Load(effect, "FX.WAV", 1);
  ASSERT_EQ(PlaySample(&effect, 0, nullptr), 0u);
  ASSERT_EQ(audioOut.currentPriority, 1u);
  const uint32_t generation = audioOut.stopGeneration;
  PlayOut();
  EXPECT_EQ(audioOut.queuedCount, 0u);
  EXPECT_EQ(audioOut.currentPriority, 0u);
  EXPECT_EQ(audioOut.stopGeneration, generation + 1);
  // With nothing finished since, a service does nothing.
  ServiceAudio();
  EXPECT_EQ(audioOut.stopGeneration, generation + 1);
}

TEST_F(AudioOutTest, AFailedWriteKeepsNoCountAndNoHoldOnTheTune) {
  audio::Tune tune;
  const audio::Note notes[] = {{0, 8}, {1, 8}};
  ASSERT_EQ(audio::LoadTune(&tune, &package, kNames, 3, notes, 2, 0, 1), 0u);
  // The device goes away under the channel (it is closed behind its back).
  ASSERT_EQ(device.Close(audioOut.device.load()), 0u);
  ASSERT_EQ(audioOut.device.load(), nullptr);
  device.SetDeviceCount(0);
  EXPECT_EQ(audio::StartTune(&tune), platform::kWaveInvalidHandle);
  EXPECT_EQ(audioOut.queuedCount, 0u);
  ASSERT_NE(audioOut.currentProgress, nullptr);
  EXPECT_EQ(audioOut.currentProgress->references, 1u);
  EXPECT_EQ(tune.sounds[0].header.user, 0u);
  EXPECT_EQ(tune.queuedIndex, 0) << "no further notes are chained";
}

TEST_F(AudioOutTest, PlayingReopensADeviceFoundClosed) {
  Sound sound;
  Load(sound, "N0.WAV", 0);
  ASSERT_EQ(device.Close(audioOut.device.load()), 0u);
  ASSERT_EQ(audioOut.device.load(), nullptr);
  EXPECT_EQ(PlaySample(&sound, 8, nullptr), 0u);
  EXPECT_TRUE(device.IsOpen());
  EXPECT_EQ(device.QueuedBuffers(), 1u);
}

// The ring between the audio thread and ServiceAudio.
TEST_F(AudioOutTest, TheRingWrapsFromItsLastSlotToTheFirst) {
  WaveHeader header;
  audioOut.ringIndex = 14;
  audio::WaveOutCallback(nullptr, platform::kWomDone, 0, reinterpret_cast<uintptr_t>(&header),
                         0);
  EXPECT_EQ(audioOut.ringIndex.load(), 0);
  EXPECT_EQ(audioOut.doneRing[0].load(), &header);
  audioOut.device = &header;  // any handle will do
  audio::WaveOutCallback(nullptr, platform::kWomOpen, 0, 0, 0);
  EXPECT_EQ(audioOut.ringIndex.load(), 0);
  EXPECT_EQ(audioOut.device.load(), &header);
  audio::WaveOutCallback(nullptr, platform::kWomClose, 0, 0, 0);
  EXPECT_EQ(audioOut.device.load(), nullptr);
  audioOut.doneRing[0] = nullptr;
}

// A pass takes whatever it finds, so a header recorded behind it stays while later slots are
// emptied; the writer comes round to that slot again before the next pass.
TEST_F(AudioOutTest, AFinishedHeaderNeverOverwritesOneNotYetTaken) {
  WaveHeader waiting, finished;
  audioOut.doneRing[3] = &waiting;
  audioOut.ringIndex = 2;
  audio::WaveOutCallback(nullptr, platform::kWomDone, 0, reinterpret_cast<uintptr_t>(&finished),
                         0);
  EXPECT_EQ(audioOut.doneRing[3].load(), &waiting);
  EXPECT_EQ(audioOut.doneRing[4].load(), &finished);
  EXPECT_EQ(audioOut.ringIndex.load(), 4);
  audioOut.doneRing[3] = nullptr;
  audioOut.doneRing[4] = nullptr;
}

// A header recorded in a slot the last pass had already passed, followed by one that pass
// took, leaves the slot at ringIndex empty; it must still be reclaimed.
TEST_F(AudioOutTest, AHeaderRecordedBehindAPassIsStillReclaimed) {
  Sound sound;
  Load(sound, "N0.WAV", 0);
  ASSERT_EQ(PlaySample(&sound, 0, nullptr), 0u);
  ASSERT_TRUE(device.CompleteHead());
  // CompleteHead recorded it at slot 1; make it look as if a pass started at ringIndex 0 had
  // passed slot 1 and taken a later header from slot 2.
  ASSERT_EQ(audioOut.doneRing[1].load(), &sound.header);
  audioOut.serviceIndex = 0;
  audioOut.ringIndex = 2;
  ServiceAudio();
  EXPECT_EQ(audioOut.doneRing[1].load(), nullptr);
  EXPECT_EQ(audioOut.queuedCount, 0u);
}

}  // namespace
}  // namespace audio_test
