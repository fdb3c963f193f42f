// SPDX-License-Identifier: MIT
// The SDL wave device, on SDL's dummy audio driver: buffers played in order and reported once
// from the audio thread, reset returning everything at once, close.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_wave_out.h"

namespace {

using namespace platform;

// Plays short buffers through SdlWaveOut on SDL audio drivers that need no sound card and checks
// what comes back. The device calls Record with its messages; Record stores them in one shared
// list under reportsMutex and signals reportsChanged, and the tests wait on that or poll, then
// compare order, flags and thread. The tests of pausing and muting use the disk driver instead and
// compare the samples found in its file. The driver is picked through the environment, so that has
// to be set before the device is made, and the list cleared before it is opened.
struct Report {
  uint32_t message;
  WaveHeader* header;
  std::thread::id thread;
};

std::mutex reportsMutex;
std::condition_variable reportsChanged;
std::vector<Report> reports;

// Runs on whichever thread the device reports from, so the thread's id has to be taken here. For
// kWomDone, param1 carries the address of the finished header; the tests read the header of no
// other message.
void Record(WaveHandle, uint32_t message, uintptr_t, uintptr_t param1, uintptr_t) {
  std::lock_guard lock(reportsMutex);
  reports.push_back({message, reinterpret_cast<WaveHeader*>(param1), std::this_thread::get_id()});
  reportsChanged.notify_all();
}

// Takes no lock: the caller must hold reportsMutex. Locking here would deadlock, since the wait
// predicates already run with that mutex held.
size_t CountOf(uint32_t message) {
  size_t n = 0;
  for (const Report& r : reports) n += r.message == message;
  return n;
}

class SdlWaveOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // WithoutAudioThereIsNoDevice leaves an unknown driver name in the environment, so the name is
    // set afresh for each test of this fixture.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::lock_guard lock(reportsMutex);
    reports.clear();
  }

  bool WaitForDone(size_t count) {
    std::unique_lock lock(reportsMutex);
    // At least count, so a surplus report cannot make the wait time out; the test counts exactly
    // at its end. The result is false after ten seconds.
    return reportsChanged.wait_for(lock, std::chrono::seconds(10),
                                   [&] { return CountOf(kWomDone) >= count; });
  }

  // 16-bit mono: 11025 frames a second of 2 bytes make 22050 bytes a second.
  const WaveFormat format{1, 1, 11025, 22050, 2, 16, 0};
};

TEST_F(SdlWaveOutTest, PlaysBuffersInOrderAndReportsEachOnceFromTheAudioThread) {
  sdl::SdlWaveOut wave;
  ASSERT_GE(wave.DeviceCount(), 1u);
  WaveHandle handle = nullptr;
  ASSERT_EQ(wave.Open(&handle, 0, &format, &Record, 0), kWaveNoError);
  ASSERT_NE(handle, nullptr);

  std::vector<uint8_t> samples(2205 * 2, 0);  // 0.2 s
  WaveHeader headers[3];
  WaveHeader empty;  // a zero-length buffer still finishes
  // The empty buffer is written third, so its report has to wait its turn behind two with sound
  // and still come before the last.
  for (WaveHeader* h : {&headers[0], &headers[1], &empty, &headers[2]}) {
    if (h != &empty) {
      h->data = samples.data();
      h->bufferLength = static_cast<uint32_t>(samples.size());
    }
    // Refused before Prepare, and not queued either: the list of finished headers below holds this
    // one once.
    EXPECT_EQ(wave.Write(handle, h), kWaveUnprepared);
    ASSERT_EQ(wave.Prepare(handle, h), kWaveNoError);
    ASSERT_EQ(wave.Write(handle, h), kWaveNoError);
    EXPECT_TRUE(LoadFlags(h) & kWhdrInQueue);
  }
  // This counts on the queue outlasting the loop: three buffers of 4410 bytes play for 0.6 s, so
  // the last is still waiting here. The refused Close has to leave the device playing.
  EXPECT_EQ(wave.Unprepare(handle, &headers[2]), kWaveStillPlaying);
  EXPECT_EQ(wave.Close(handle), kWaveStillPlaying);
  ASSERT_TRUE(WaitForDone(4));

  std::vector<WaveHeader*> done;
  {
    // Held in a scope of its own, because closing the device below calls Record, which needs this
    // mutex.
    std::lock_guard lock(reportsMutex);
    EXPECT_EQ(reports.front().message, kWomOpen);
    for (const Report& r : reports) {
      if (r.message != kWomDone) continue;
      done.push_back(r.header);
      EXPECT_NE(r.thread, std::this_thread::get_id());
    }
  }
  EXPECT_EQ(done, (std::vector<WaveHeader*>{&headers[0], &headers[1], &empty, &headers[2]}));
  for (WaveHeader* h : done) {
    EXPECT_EQ(LoadFlags(h) & (kWhdrDone | kWhdrInQueue), kWhdrDone);
    EXPECT_EQ(wave.Unprepare(handle, h), kWaveNoError);
  }

  ASSERT_EQ(wave.Close(handle), kWaveNoError);
  // No wait here: the close report has to be in the list when Close returns. A count still at four
  // shows that no buffer was reported again.
  std::lock_guard lock(reportsMutex);
  EXPECT_EQ(reports.back().message, kWomClose);
  EXPECT_EQ(CountOf(kWomDone), 4u);
}

TEST_F(SdlWaveOutTest, ResetReturnsEveryQueuedBufferAtOnce) {
  sdl::SdlWaveOut wave;
  ASSERT_GE(wave.DeviceCount(), 1u);
  WaveHandle handle = nullptr;
  ASSERT_EQ(wave.Open(&handle, 0, &format, &Record, 0), kWaveNoError);
  std::vector<uint8_t> samples(11025 * 2 * 10, 0);  // ten seconds each
  WaveHeader headers[3];
  for (WaveHeader& h : headers) {
    h.data = samples.data();
    h.bufferLength = static_cast<uint32_t>(samples.size());
    wave.Prepare(handle, &h);
    ASSERT_EQ(wave.Write(handle, &h), kWaveNoError);
  }
  // The queue holds thirty seconds of sound, so three reports straight after this call come from
  // Reset and not from buffers that played out.
  ASSERT_EQ(wave.Reset(handle), kWaveNoError);
  {
    std::lock_guard lock(reportsMutex);
    EXPECT_EQ(CountOf(kWomDone), 3u);
  }
  for (WaveHeader& h : headers) EXPECT_EQ(LoadFlags(&h) & (kWhdrDone | kWhdrInQueue), kWhdrDone);
  EXPECT_EQ(wave.Close(handle), kWaveNoError);
  // The header was never unprepared, so it is the closed handle that gets refused.
  EXPECT_EQ(wave.Write(handle, &headers[0]), kWaveInvalidHandle);
}

TEST_F(SdlWaveOutTest, WithoutAudioThereIsNoDevice) {
  // SDL cannot start audio with a driver it does not know, so no device is counted and opening
  // device 0 is refused.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  sdl::SdlWaveOut wave;
  EXPECT_EQ(wave.DeviceCount(), 0u);
  WaveHandle handle = nullptr;
  EXPECT_EQ(wave.Open(&handle, 0, &format, &Record, 0), kWaveBadDeviceId);
}

}  // namespace

namespace {

// What SDL's disk driver wrote of a buffer of a steady, loud level played with the sound off or
// on, after the device was closed.
std::vector<int16_t> PlayedToDisk(bool muted, size_t* finished) {
  const std::string file = ::testing::TempDir() + "/korvane-disk-audio.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  // No delay between periods, so the file is written faster than the sound would play.
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  {
    std::lock_guard lock(reportsMutex);
    reports.clear();
  }
  // The setting belongs to no single device, so it is put back below before other tests run.
  SetSoundMuted(muted);
  {
    sdl::SdlWaveOut wave;
    WaveHandle handle = nullptr;
    const WaveFormat format{1, 1, 11025, 22050, 2, 16, 0};
    EXPECT_EQ(wave.Open(&handle, 0, &format, &Record, 0), kWaveNoError);
    std::vector<int16_t> samples(2205, 12000);
    WaveHeader header;
    header.data = reinterpret_cast<uint8_t*>(samples.data());
    header.bufferLength = static_cast<uint32_t>(samples.size() * 2);
    wave.Prepare(handle, &header);
    EXPECT_EQ(wave.Write(handle, &header), kWaveNoError);
    std::unique_lock lock(reportsMutex);
    reportsChanged.wait_for(lock, std::chrono::seconds(10), [] { return CountOf(kWomDone) > 0; });
    *finished = CountOf(kWomDone);
    // Close reports through Record, which would wait forever for a mutex still held here.
    lock.unlock();
    wave.Close(handle);
  }
  SetSoundMuted(false);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> written;
  // Reads two bytes at a time in the machine's own byte order; a short read at the end stops the
  // loop.
  for (int16_t s; in.read(reinterpret_cast<char*>(&s), 2);) written.push_back(s);
  std::remove(file.c_str());
  return written;
}

// The device pauses once its last buffer has played and starts the next one at once: on the
// disk driver, which writes one period after another, the second note follows the first's last
// period however long the device stood paused in between.
TEST(SdlWaveOutPause, TheDevicePausesAfterTheLastBufferAndTheNextStartsAtOnce) {
  const std::string file = ::testing::TempDir() + "/korvane-paused-audio.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "5", 1);
  {
    std::lock_guard lock(reportsMutex);
    reports.clear();
  }
  constexpr size_t kPeriod = 256;               // frames SDL asks for at a time
  // 868 samples, so 100 of them fall in the fourth period and 156 samples of silence fill it up.
  constexpr size_t kFirst = 3 * kPeriod + 100;  // ends within the fourth period
  std::vector<int16_t> first(kFirst, 12000), second(500, -12000);
  {
    sdl::SdlWaveOut wave;
    WaveHandle handle = nullptr;
    const WaveFormat format{1, 1, 11025, 22050, 2, 16, 0};
    ASSERT_EQ(wave.Open(&handle, 0, &format, &Record, 0), kWaveNoError);
    // Polls for about five seconds and then looks once more. The condition is called with no lock
    // held, so one that reads the reports takes the mutex itself, and Record can get in between
    // looks.
    const auto waitUntil = [](const std::function<bool()>& done) {
      for (int i = 0; i < 1000 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      return done();
    };
    ASSERT_TRUE(waitUntil([&] { return wave.Paused(); })) << "nothing written yet";
    WaveHeader headers[2];
    for (int i = 0; i < 2; ++i) {
      std::vector<int16_t>& note = i == 0 ? first : second;
      headers[i].data = reinterpret_cast<uint8_t*>(note.data());
      headers[i].bufferLength = static_cast<uint32_t>(note.size() * 2);
      ASSERT_EQ(wave.Prepare(handle, &headers[i]), kWaveNoError);
      ASSERT_EQ(wave.Write(handle, &headers[i]), kWaveNoError);
      ASSERT_TRUE(waitUntil([&] {
        std::lock_guard lock(reportsMutex);
        return CountOf(kWomDone) == size_t(i + 1);
      }));
      // The report and the pause are waited for one after the other, as the pause may come a
      // little later than the report.
      ASSERT_TRUE(waitUntil([&] { return wave.Paused(); })) << "after buffer " << i;
      // Ten periods' time, which a device that kept running would fill with silence.
      std::this_thread::sleep_for(std::chrono::milliseconds(230));
      EXPECT_TRUE(wave.Paused());
    }
    EXPECT_EQ(wave.Close(handle), kWaveNoError);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> heard;
  for (int16_t s; in.read(reinterpret_cast<char*>(&s), 2);) heard.push_back(s);
  std::remove(file.c_str());

  std::vector<int16_t> expected(first);
  expected.resize(4 * kPeriod, 0);  // the rest of the first note's last period
  expected.insert(expected.end(), second.begin(), second.end());
  // The second note's 500 samples bring the 1024 to 1524, and 12 zeros fill the sixth period to
  // 1536. A period of silence written during the pause would shift the second note and break the
  // match.
  expected.resize(6 * kPeriod, 0);
  ASSERT_GE(heard.size(), expected.size());
  heard.resize(expected.size());
  EXPECT_EQ(heard, expected);
}

TEST(SdlWaveOutMuting, AMutedDeviceFinishesItsBuffersInSilence) {
  size_t finished = 0;
  // The run with sound on comes first to show that the level does reach the file; otherwise
  // silence in the muted run would prove nothing.
  const std::vector<int16_t> heard = PlayedToDisk(false, &finished);
  EXPECT_EQ(finished, 1u);
  EXPECT_NE(std::count(heard.begin(), heard.end(), 12000), 0) << "the disk driver got the sound";
  const std::vector<int16_t> muted = PlayedToDisk(true, &finished);
  EXPECT_EQ(finished, 1u) << "the buffer still finishes, at the same pace";
  // An empty file would pass the count below, as 0 equals 0.
  ASSERT_FALSE(muted.empty());
  EXPECT_EQ(std::count(muted.begin(), muted.end(), 0), static_cast<long>(muted.size()));
}

}  // namespace
