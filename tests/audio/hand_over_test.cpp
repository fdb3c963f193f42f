// SPDX-License-Identifier: MIT
// The hand-over of finished headers from a real audio thread to ServiceAudio. Run under
// ThreadSanitizer as well (see .ci/run): nothing but the ring, ringIndex, the device handle and
// the header flags may be shared with that thread.
#include <algorithm>
#include <atomic>
#include <thread>

#include "audio_fixture.h"

namespace audio_test {
namespace {

using audio::audioOut;

constexpr uint64_t kBuffers = 1'000'000;

class AudioHandOver : public AudioTest {};

TEST_F(AudioHandOver, ARealAudioThreadFinishingAMillionBuffersLosesNoHeader) {
  OpenTestPackage({{"A.WAV", ClipWav(Pattern(4, 1))},
                   {"B.WAV", ClipWav(Pattern(4, 2))},
                   {"C.WAV", ClipWav(Pattern(4, 3))}});
  audio::Tune tune;
  const char* names[] = {"A.WAV", "B.WAV", "C.WAV"};
  // Repeats for ever; the same Sounds stand in the queue several times, through clones.
  const audio::Note notes[] = {{0, 0}, {1, 0}, {0, 0}, {2, 0}, {0, 0}, {1, 0}, {0, 0}};
  const uint32_t noteCount = 7;
  ASSERT_EQ(audio::LoadTune(&tune, &package, names, 3, notes, noteCount, 0, -1), 0u);
  ASSERT_EQ(audio::StartTune(&tune), 0u);

  std::atomic<bool> stop{false};
  std::atomic<uint64_t> completed{0};
  std::thread audioThread([&] {
    while (!stop.load(std::memory_order_relaxed)) {
      if (device.CompleteHead()) {
        completed.fetch_add(1, std::memory_order_relaxed);
      } else {
        std::this_thread::yield();
      }
    }
  });
  uint32_t mostQueued = 0;
  while (completed.load(std::memory_order_relaxed) < kBuffers) {
    audio::ServiceAudio();
    mostQueued = std::max(mostQueued, audioOut.queuedCount);
  }
  stop = true;
  audioThread.join();

  // One more service reclaims whatever finished last.
  const uint64_t finished = device.FinishedBuffers();
  ASSERT_GE(finished, kBuffers);
  audio::ServiceAudio();
  for (const auto& slot : audioOut.doneRing) EXPECT_EQ(slot.load(), nullptr);
  // Every finished buffer advanced the tune exactly once, and no other did.
  EXPECT_EQ(static_cast<uint64_t>(tune.playedPass) * noteCount + tune.playedIndex, finished);
  EXPECT_EQ(audioOut.queuedCount, device.QueuedBuffers());
  EXPECT_LE(mostQueued, 10u);

  // A stop leaves the note parked behind the full queue, which the next service plays; a
  // second stop returns that one too.
  for (int stops = 0; stops < 2; ++stops) {
    EXPECT_EQ(audio::StopAllSound(), 0u);
    audio::ServiceAudio();
  }
  EXPECT_EQ(audioOut.queuedCount, 0u);
  EXPECT_EQ(audioOut.parked.present, 0);
  for (const audio::Sound* s = audioOut.soundList; s != nullptr; s = s->next) {
    EXPECT_EQ(platform::LoadFlags(&s->header) & (platform::kWhdrInQueue | platform::kWhdrDone),
              0u);
  }
}

}  // namespace
}  // namespace audio_test
