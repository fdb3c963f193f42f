// SPDX-License-Identifier: MIT
// The window's wave device: buffers finish on the game's clock exactly as on the virtual-time
// device, while a copy of each plays on the sound card.
#include "platform/virtual_time/paced_wave_out.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;
using platform::virtual_time::VirtualWaveOut;
using platform::virtual_time::VirtualClock;
using platform::virtual_time::PacedWaveOut;

// One finished buffer: the virtual time of the report and the header it named. The defaulted
// comparison lets a test check a whole list of reports at once.
struct Done {
  uint64_t at;
  WaveHeader* header;
  bool operator==(const Done&) const = default;
};

// The callback is a plain function without a fixture, so it finds its clock and its list here. A
// test that brings a second clock must point this at it, or the reports carry the wrong times.
VirtualClock* reportClock = nullptr;
std::vector<Done> reports;

void Report(WaveHandle, uint32_t message, uintptr_t, uintptr_t param1, uintptr_t) {
  if (message == kWomDone)
    reports.push_back({reportClock->Now(), reinterpret_cast<WaveHeader*>(param1)});
}

// A sound card that keeps what it is given and finishes it only when told.
class FakeCard : public WaveOut {
 public:
  uint32_t devices = 1;
  bool open = false;
  // Holds the caller's headers, not copies, so a header must outlive its place in the queue.
  std::vector<WaveHeader*> queue;
  std::vector<std::vector<uint8_t>> played;
  int resets = 0;

  uint32_t DeviceCount() override { return devices; }
  // The callback is dropped, so the card shows that a buffer is finished only through the header's
  // flags.
  uint32_t Open(WaveHandle* handle, uint32_t, const WaveFormat*, WaveCallback, uintptr_t) override {
    open = true;
    *handle = this;
    return kWaveNoError;
  }
  uint32_t Prepare(WaveHandle, WaveHeader* h) override {
    ChangeFlags(h, kWhdrPrepared, 0);
    return kWaveNoError;
  }
  uint32_t Unprepare(WaveHandle, WaveHeader* h) override {
    ChangeFlags(h, 0, kWhdrPrepared);
    return kWaveNoError;
  }
  uint32_t Write(WaveHandle, WaveHeader* h) override {
    ChangeFlags(h, kWhdrInQueue, kWhdrDone);
    queue.push_back(h);
    return kWaveNoError;
  }
  // Everything still queued counts as played and ends up marked done, so no header stays in the
  // queue after a reset.
  uint32_t Reset(WaveHandle) override {
    ++resets;
    while (!queue.empty()) PlayOne();
    return kWaveNoError;
  }
  uint32_t Close(WaveHandle) override {
    open = false;
    return kWaveNoError;
  }
  // Needs a queue that is not empty. The bytes are copied when played, not when written, so a
  // change made to the buffer in between would show in played.
  void PlayOne() {
    WaveHeader* h = queue.front();
    queue.erase(queue.begin());
    played.emplace_back(h->data, h->data + h->bufferLength);
    ChangeFlags(h, kWhdrDone, kWhdrInQueue);
  }
};

// Mono 16-bit sound at 11025 frames a second, two bytes a frame: 2205 frames last 200 ms.
const WaveFormat kFormat{1, 1, 11025, 22050, 2, 16, 0};

class PacedWaveOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reports.clear();
    reportClock = &clock;
  }
  // Expected times in these tests count from this start of 1000.
  VirtualClock clock{1000};
  FakeCard card;
};

// Writes buffers of these many frames, at these virtual times, and runs the clock to the end.
std::vector<uint64_t> FinishTimes(WaveOut& device, VirtualClock& clock,
                                  std::vector<std::vector<uint8_t>>& buffers,
                                  std::vector<WaveHeader>& headers) {
  // Leaves only this run's reports in the list, since the test calls this once for each device.
  reports.clear();
  WaveHandle handle = nullptr;
  EXPECT_EQ(device.Open(&handle, 0, &kFormat, &Report, 0), kWaveNoError);
  for (size_t i = 0; i < buffers.size(); ++i) {
    headers[i].data = buffers[i].data();
    headers[i].bufferLength = static_cast<uint32_t>(buffers[i].size());
    EXPECT_EQ(device.Prepare(handle, &headers[i]), kWaveNoError);
    EXPECT_EQ(device.Write(handle, &headers[i]), kWaveNoError);
    if (i == 1) clock.Advance(10);  // the third comes a little later
  }
  // Long enough for all three buffers, about 341 ms in total, so each is done before it is
  // unprepared.
  clock.Advance(1000);
  std::vector<uint64_t> times;
  for (const Done& d : reports) times.push_back(d.at);
  for (auto& h : headers) EXPECT_EQ(device.Unprepare(handle, &h), kWaveNoError);
  EXPECT_EQ(device.Close(handle), kWaveNoError);
  return times;
}

TEST_F(PacedWaveOutTest, BuffersFinishOnTheGamesClockJustAsOnTheHeadlessDevice) {
  std::vector<std::vector<uint8_t>> buffers = {std::vector<uint8_t>(2205 * 2, 1),
                                               std::vector<uint8_t>(1103 * 2, 2),
                                               std::vector<uint8_t>(441 * 2, 3)};
  std::vector<WaveHeader> pacedHeaders(3), plainHeaders(3);
  PacedWaveOut paced(clock, card);
  const std::vector<uint64_t> pacedTimes = FinishTimes(paced, clock, buffers, pacedHeaders);

  // The first run left the fixture's clock at 2010, so the second device gets a fresh one from
  // 1000 to make the times comparable.
  VirtualClock plainClock{1000};
  reportClock = &plainClock;
  VirtualWaveOut plain(plainClock);
  const std::vector<uint64_t> plainTimes = FinishTimes(plain, plainClock, buffers, plainHeaders);

  // The buffers last 200, 100.05 and 40 ms and play back to back, with part milliseconds rounded
  // up: 1200, 1301, 1341. The third is written at 1010 while the first still plays, so coming late
  // costs it nothing. The fake card finishes nothing by itself, so these times cannot come from
  // it.
  EXPECT_EQ(pacedTimes, (std::vector<uint64_t>{1200, 1301, 1341}));
  EXPECT_EQ(pacedTimes, plainTimes);
}

TEST_F(PacedWaveOutTest, TheCardPlaysCopiesSoTheGameMayReuseAFinishedBuffer) {
  PacedWaveOut paced(clock, card);
  WaveHandle handle = nullptr;
  ASSERT_EQ(paced.Open(&handle, 0, &kFormat, &Report, 0), kWaveNoError);
  EXPECT_TRUE(card.open);
  std::vector<uint8_t> samples(110 * 2, 7);
  WaveHeader header;
  header.data = samples.data();
  header.bufferLength = static_cast<uint32_t>(samples.size());
  paced.Prepare(handle, &header);
  ASSERT_EQ(paced.Write(handle, &header), kWaveNoError);
  // 110 frames last just under 10 ms, so 20 ms is enough for the game's side to finish.
  clock.Advance(20);
  ASSERT_EQ(reports.size(), 1u);  // done for the game, while the card has not played it yet
  EXPECT_EQ(LoadFlags(&header) & (kWhdrDone | kWhdrInQueue), kWhdrDone);
  std::fill(samples.begin(), samples.end(), 9);  // the game fills its buffer anew
  card.PlayOne();
  ASSERT_EQ(card.played.size(), 1u);
  // Still the old 7s although the buffer held 9s when the card played it, so the copy was taken at
  // the write.
  EXPECT_EQ(card.played[0], std::vector<uint8_t>(110 * 2, 7));

  // A copy the card has finished is taken back at the next write.
  EXPECT_EQ(paced.CopiesInFlight(), 1u);
  paced.Unprepare(handle, &header);
  paced.Prepare(handle, &header);
  ASSERT_EQ(paced.Write(handle, &header), kWaveNoError);
  // The old copy went and the new one came; without the taking back there would be two.
  EXPECT_EQ(paced.CopiesInFlight(), 1u);

  // A reset stops the card too and returns everything at once.
  ASSERT_EQ(paced.Reset(handle), kWaveNoError);
  EXPECT_EQ(card.resets, 1);
  EXPECT_EQ(paced.CopiesInFlight(), 0u);
  // The clock has not moved since the second write, so its report comes from the reset and not
  // from time passing.
  EXPECT_EQ(reports.size(), 2u);
  paced.Unprepare(handle, &header);
  ASSERT_EQ(paced.Close(handle), kWaveNoError);
  EXPECT_FALSE(card.open);
}

TEST_F(PacedWaveOutTest, WithoutASoundCardTheDevicePlaysSilentlyOnTime) {
  // The paced device still reports one device and opens without error, so the game needs no
  // separate path for a machine without sound.
  card.devices = 0;
  PacedWaveOut paced(clock, card);
  EXPECT_EQ(paced.DeviceCount(), 1u);
  WaveHandle handle = nullptr;
  ASSERT_EQ(paced.Open(&handle, 0, &kFormat, &Report, 0), kWaveNoError);
  EXPECT_FALSE(paced.SinkOpen());
  std::vector<uint8_t> samples(1103 * 2, 1);
  WaveHeader header;
  header.data = samples.data();
  header.bufferLength = static_cast<uint32_t>(samples.size());
  paced.Prepare(handle, &header);
  ASSERT_EQ(paced.Write(handle, &header), kWaveNoError);
  clock.Advance(200);
  // 1103 frames last 100.05 ms, rounded up to 101 after the start at 1000.
  EXPECT_EQ(reports, (std::vector<Done>{{1101, &header}}));
  EXPECT_TRUE(card.played.empty());
  paced.Unprepare(handle, &header);
  EXPECT_EQ(paced.Close(handle), kWaveNoError);
}

}  // namespace
