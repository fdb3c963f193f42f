// SPDX-License-Identifier: MIT
#pragma once
// What every backend's roles promise the game, stated once as typed test suites: the window,
// the display, the timers, the wave output and the settings store. A backend's test runs them
// all with one line,
//
//   KORVANE_ROLE_CONTRACTS(Headless, HeadlessRoles);
//
// where the Roles type makes the backend with its four devices installed for the length of one
// test and lets its time pass:
//
//   struct HeadlessRoles {
//     HeadlessRoles();                   // the backend made, its devices installed
//     void Pass(uint32_t ms);            // ms of the backend's time, what falls due run
//     void Idle();                       // one idle turn of the window's loop
//   };
//
// The settings store is a set of functions chosen when the program is linked; a Roles type
// points it at a fresh root of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/settings_store.h"
#include "platform/timers.h"
#include "platform/wave_out.h"
#include "platform/window.h"

namespace contract {

namespace p = platform;

// What a window procedure saw, for the window suite.
struct Seen {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  // Lets a test compare the whole list of messages at once, which catches extra messages as well
  // as wrong ones.
  bool operator==(const Seen&) const = default;
};

// Holds both the log of what arrived and the script for how to answer. The script fields must be
// set before the call that triggers the message: createAnswer before Create, quitOnPaint before
// the paint.
struct ProcedureRecord {
  std::vector<Seen> seen;
  intptr_t createAnswer = 0;  // -1 refuses the window
  int quitOnPaint = -1;       // a code to post at the first paint, or -1
};
// Global because the procedure's parameters carry no pointer to the running test. The fixtures
// that make windows reset it in their constructors, so nothing leaks from one test into the next.
inline ProcedureRecord procedureRecord;

// Logs each message before acting on it, so a message sent from inside a handler comes after its
// cause: a close is recorded first and the destroy it leads to second.
inline intptr_t RecordingProcedure(p::WindowHandle, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam) {
  procedureRecord.seen.push_back({message, wParam, lParam});
  switch (message) {
    case p::kMsgCreate:
      return procedureRecord.createAnswer;
    case p::kMsgPaint:
      p::GetWindow().BeginPaint();
      p::GetWindow().EndPaint();
      // Posted at each paint while the code is 0 or more. Since the first quit code is the one
      // that counts, repeats do no harm.
      if (procedureRecord.quitOnPaint >= 0) p::GetWindow().PostQuit(procedureRecord.quitOnPaint);
      return 0;
    case p::kMsgClose:
      // The default handling destroys the window, which brings kMsgDestroy back into this
      // procedure before the call returns.
      return p::GetWindow().DefaultProcedure(message, wParam, lParam);
    case p::kMsgDestroy:
      p::GetWindow().PostQuit(0);
      return 0;
    // The tests' own message. Its answer depends on both parameters, so 40 and 2 giving 42 shows
    // that both arrived and that the answer came back.
    case 0x4242:
      return static_cast<intptr_t>(wParam) + lParam;
    default:
      return 0;
  }
}

inline int Count(uint32_t message) {
  int n = 0;
  for (const Seen& s : procedureRecord.seen) n += s.message == message;
  return n;
}

// For tests that call Create themselves. The roles_ member is constructed before the constructor's
// body runs, so the record is cleared once the backend exists and before the test makes its
// window.
template <typename Roles>
class WindowContract : public ::testing::Test {
 protected:
  WindowContract() { procedureRecord = {}; }
  Roles roles_;
};

// The other roles are used, as by the game, once the window is made.
template <typename Roles>
class WithWindow : public ::testing::Test {
 protected:
  // Members are initialised before this body, so the backend is installed by the time GetWindow is
  // called, and window_ is not set back to null afterwards. A constructor cannot use the ASSERT
  // macros, so a failed creation is reported and the test body still runs.
  WithWindow() {
    procedureRecord = {};
    window_ = p::GetWindow().Create("Korvane", RecordingProcedure);
    EXPECT_NE(window_, nullptr);
  }
  Roles roles_;
  p::WindowHandle window_ = nullptr;
};
// Tests in a suite of this kind run only when a backend instantiates it. Each one must also be
// named in the REGISTER list after the suite, or GoogleTest stops the program with an error.
TYPED_TEST_SUITE_P(WindowContract);

TYPED_TEST_P(WindowContract, CreationSendsCreateThenTheFocusAndLeavesOnePaintPending) {
  ASSERT_NE(p::GetWindow().Create("Korvane", RecordingProcedure), nullptr);
  // The two entries are indexed next, so they must exist. More messages may follow them, but
  // create and focus have to be the first two.
  ASSERT_GE(procedureRecord.seen.size(), 2u);
  EXPECT_EQ(procedureRecord.seen[0].message, p::kMsgCreate);
  EXPECT_EQ(procedureRecord.seen[1].message, p::kMsgSetFocus);
  EXPECT_TRUE(p::GetWindow().IsForeground());
  EXPECT_EQ(Count(p::kMsgPaint), 0);  // nothing is painted inside Create
  this->roles_.Idle();
  // The second turn shows that the paint was used up by the first and does not repeat.
  this->roles_.Idle();
  EXPECT_EQ(Count(p::kMsgPaint), 1);
}

TYPED_TEST_P(WindowContract, AWindowTheProcedureRefusesIsNotMade) {
  // Set before Create, because the answer is asked for during that call.
  procedureRecord.createAnswer = -1;
  EXPECT_EQ(p::GetWindow().Create("Korvane", RecordingProcedure), nullptr);
  EXPECT_FALSE(p::GetWindow().IsForeground());
  // The refused create was itself recorded, so the log is emptied before checking that Send adds
  // nothing.
  procedureRecord.seen.clear();
  EXPECT_EQ(p::GetWindow().Send(0x4242, 1, 2), 0);  // no window: nothing reaches the procedure
  EXPECT_TRUE(procedureRecord.seen.empty());
}

TYPED_TEST_P(WindowContract, SendReachesTheProcedureAtOnceWithItsAnswer) {
  ASSERT_NE(p::GetWindow().Create("Korvane", RecordingProcedure), nullptr);
  procedureRecord.seen.clear();
  EXPECT_EQ(p::GetWindow().Send(0x4242, 40, 2), 42);
  EXPECT_EQ(procedureRecord.seen, (std::vector<Seen>{{0x4242, 40, 2}}));
}

TYPED_TEST_P(WindowContract, InvalidatingTwiceBeforeAnIdleTurnPaintsOnce) {
  ASSERT_NE(p::GetWindow().Create("Korvane", RecordingProcedure), nullptr);
  // Uses up the paint left pending by the creation, which would otherwise be counted with the ones
  // under test.
  this->roles_.Idle();
  procedureRecord.seen.clear();
  this->roles_.Idle();
  EXPECT_EQ(Count(p::kMsgPaint), 0);  // nothing pending, nothing painted
  p::GetWindow().Invalidate();
  p::GetWindow().Invalidate();
  this->roles_.Idle();
  this->roles_.Idle();
  EXPECT_EQ(Count(p::kMsgPaint), 1);
}

TYPED_TEST_P(WindowContract, TheDefaultCloseDestroysTheWindowOnce) {
  ASSERT_NE(p::GetWindow().Create("Korvane", RecordingProcedure), nullptr);
  procedureRecord.seen.clear();
  p::GetWindow().Send(p::kMsgClose, 0, 0);
  // Exactly two messages, both delivered before Send returns, with the destroy nested inside the
  // close.
  EXPECT_EQ(procedureRecord.seen,
            (std::vector<Seen>{{p::kMsgClose, 0, 0}, {p::kMsgDestroy, 0, 0}}));
  EXPECT_FALSE(p::GetWindow().IsForeground());
  procedureRecord.seen.clear();
  // Without a window the default close answers 0 and does not send a second destroy.
  EXPECT_EQ(p::GetWindow().DefaultProcedure(p::kMsgClose, 0, 0), 0);
  EXPECT_EQ(p::GetWindow().Send(0x4242, 1, 2), 0);
  EXPECT_TRUE(procedureRecord.seen.empty());
}

TYPED_TEST_P(WindowContract, TheLoopPaintsWhatIsPendingAndEndsWithTheFirstQuitCode) {
  ASSERT_NE(p::GetWindow().Create("Korvane", RecordingProcedure), nullptr);
  // The paint still pending from the creation posts this code, so the loop ends by itself. With no
  // paint due, nothing in this test would stop it.
  procedureRecord.quitOnPaint = 3;
  EXPECT_EQ(p::GetWindow().RunMessageLoop(), 3);
  EXPECT_EQ(Count(p::kMsgPaint), 1);
  p::GetWindow().PostQuit(9);  // a later quit changes nothing
  // The first code outlasts the loop: running it again returns 3 at once instead of 9.
  EXPECT_EQ(p::GetWindow().RunMessageLoop(), 3);
}

REGISTER_TYPED_TEST_SUITE_P(WindowContract, CreationSendsCreateThenTheFocusAndLeavesOnePaintPending,
                            AWindowTheProcedureRefusesIsNotMade,
                            SendReachesTheProcedureAtOnceWithItsAnswer,
                            InvalidatingTwiceBeforeAnIdleTurnPaintsOnce,
                            TheDefaultCloseDestroysTheWindowOnce,
                            TheLoopPaintsWhatIsPendingAndEndsWithTheFirstQuitCode);

template <typename Roles>
class DisplayContract : public WithWindow<Roles> {};
TYPED_TEST_SUITE_P(DisplayContract);

TYPED_TEST_P(DisplayContract, AnOpenDisplayIsTheSixteenBitFrameWhoseMemoryPersists) {
  p::Display& display = p::GetDisplay();
  ASSERT_TRUE(display.Open());
  // The pitches are read once and used for both draws, so they must stay the same while the
  // display is open.
  const p::DisplayProperties properties = display.Properties();
  EXPECT_EQ(properties.width, static_cast<uint32_t>(p::kFrameWidth));
  EXPECT_EQ(properties.height, static_cast<uint32_t>(p::kFrameHeight));
  EXPECT_EQ(properties.bitsPerPixel, 16u);
  // Pixels are 16 bits wide but the pitches count bytes, hence the casts to a byte pointer and
  // back when a pixel is addressed.
  uint16_t* pixels = display.BeginDraw();
  ASSERT_NE(pixels, nullptr);
  // The pixel at (7, 5), wherever the pitches put it.
  auto* at = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                         5 * properties.yPitch + 7 * properties.xPitch);
  *at = 0x1234;
  display.EndDraw();
  // The address is fetched again because only the contents are promised to last from one draw to
  // the next, not the pointer.
  pixels = display.BeginDraw();
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(*reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                         5 * properties.yPitch + 7 * properties.xPitch),
            0x1234);
  display.EndDraw();
}

// Whether a suspended display refuses a draw, or a closed one, is the backend's own: the game
// draws on neither.
TYPED_TEST_P(DisplayContract, AResumedDisplayIsDrawnOnAgainAndCanBeOpenedAfterAClose) {
  p::Display& display = p::GetDisplay();
  ASSERT_TRUE(display.Open());
  // Only drawing after the Resume is tested; the draw has to be ended before the Close that
  // follows.
  display.Suspend();
  display.Resume();
  EXPECT_NE(display.BeginDraw(), nullptr);
  display.EndDraw();
  display.Close();
  ASSERT_TRUE(display.Open());
  EXPECT_NE(display.BeginDraw(), nullptr);
  display.EndDraw();
}

REGISTER_TYPED_TEST_SUITE_P(DisplayContract, AnOpenDisplayIsTheSixteenBitFrameWhoseMemoryPersists,
                            AResumedDisplayIsDrawnOnAgainAndCanBeOpenedAfterAClose);

// Parallel lists: entry i of each comes from the same tick.
struct TimerRecord {
  std::vector<uint32_t> ids;
  std::vector<uint32_t> times;
};
inline TimerRecord timerRecord;

// A plain function with no test object at hand, so it writes to the global record. The time it
// receives is the tick count at which the timer fell due.
inline void RecordTick(void*, uint32_t message, uint32_t id, uint32_t time) {
  EXPECT_EQ(message, p::kMsgTimer);
  timerRecord.ids.push_back(id);
  timerRecord.times.push_back(time);
}

// The window is made by the base class before this constructor runs, so the record starts empty
// just ahead of the test body.
template <typename Roles>
class TimersContract : public WithWindow<Roles> {
 protected:
  TimersContract() { timerRecord = {}; }
};
TYPED_TEST_SUITE_P(TimersContract);

TYPED_TEST_P(TimersContract, ATimerTicksEveryPeriodWithTheTickCountUntilKilled) {
  p::Timers& timers = p::GetTimers();
  // Expected times are relative to this, as a backend may start its count anywhere.
  const uint32_t start = timers.TickCount();
  timers.Set(101, 45, RecordTick);
  // One millisecond short of the period: a tick here would be early.
  this->roles_.Pass(44);
  EXPECT_TRUE(timerRecord.ids.empty());
  // 44 + 1 + 90 makes 135, three periods of 45. The last two ticks fall due within this one call,
  // yet each must carry its own due time, 90 and 135, not the time at which the call ends.
  this->roles_.Pass(1 + 45 * 2);
  EXPECT_EQ(timerRecord.ids, (std::vector<uint32_t>{101, 101, 101}));
  EXPECT_EQ(timerRecord.times, (std::vector<uint32_t>{start + 45, start + 90, start + 135}));
  EXPECT_EQ(timers.TickCount(), start + 135);
  timers.Kill(101);
  // More than four periods, so a timer that survived the kill would show.
  this->roles_.Pass(200);
  EXPECT_EQ(timerRecord.ids.size(), 3u);
}

TYPED_TEST_P(TimersContract, SettingARunningTimerAgainRestartsItWithTheNewPeriod) {
  p::Timers& timers = p::GetTimers();
  const uint32_t start = timers.TickCount();
  timers.Set(102, 45, RecordTick);
  this->roles_.Pass(30);
  // Set at 30 with a period of 200, the timer is next due at 230. The old due time of 45 must be
  // forgotten, not ticked once more.
  timers.Set(102, 200, RecordTick);
  // Reaches 229, well past the old due time and one short of the new one.
  this->roles_.Pass(199);
  EXPECT_TRUE(timerRecord.ids.empty());
  this->roles_.Pass(1);
  EXPECT_EQ(timerRecord.times, (std::vector<uint32_t>{start + 230}));
}

REGISTER_TYPED_TEST_SUITE_P(TimersContract, ATimerTicksEveryPeriodWithTheTickCountUntilKilled,
                            SettingARunningTimerAgainRestartsItWithTheNewPeriod);

// Messages holds each callback in order, including those for opening or closing, while headers
// grows only with finished buffers. Its size is therefore the number of buffers reported done.
struct WaveRecord {
  std::vector<uint32_t> messages;
  std::vector<uintptr_t> headers;  // param1 of each done message
};
inline WaveRecord waveRecord;

// Checks on every call that the instance value given to Open comes back unchanged. For a done
// message param1 is the address of the finished header, which lets a test tell which buffer it
// was.
inline void RecordWave(p::WaveHandle, uint32_t message, uintptr_t instance, uintptr_t param1,
                       uintptr_t) {
  EXPECT_EQ(instance, 77u);
  waveRecord.messages.push_back(message);
  if (message == p::kWomDone) waveRecord.headers.push_back(param1);
}

// The game's clips: 11025 samples a second, mono, 16 bits.
inline p::WaveFormat ClipFormat() { return {1, 1, 11025, 22050, 2, 16, 0}; }

template <typename Roles>
class WaveOutContract : public WithWindow<Roles> {
 protected:
  WaveOutContract() {
    waveRecord = {};
    format_ = ClipFormat();
    // At 22050 bytes a second, 2206 bytes last just over 100 ms. The waits in the playing test are
    // chosen around that length.
    samples_.assign(1103, 0);  // 2206 bytes: 100 ms and a little
    // The header points into the vector's storage, so samples_ must not be resized once this is
    // set.
    header_.data = reinterpret_cast<uint8_t*>(samples_.data());
    // In bytes, not samples.
    header_.bufferLength = static_cast<uint32_t>(samples_.size() * 2);
  }
  // Opens device 0 with the recording callback. The function returns a value, so it cannot use the
  // ASSERT macros: a failure is reported and the handle, possibly null, is still returned. Closing
  // it is up to the test.
  p::WaveHandle Open() {
    p::WaveHandle handle = nullptr;
    EXPECT_GE(p::GetWaveOut().DeviceCount(), 1u);
    EXPECT_EQ(p::GetWaveOut().Open(&handle, 0, &format_, RecordWave, 77), p::kWaveNoError);
    EXPECT_NE(handle, nullptr);
    return handle;
  }
  p::WaveFormat format_{};
  std::vector<int16_t> samples_;
  p::WaveHeader header_;
};
TYPED_TEST_SUITE_P(WaveOutContract);

TYPED_TEST_P(WaveOutContract, AWrittenBufferIsReportedDoneOnceWhenItHasPlayed) {
  p::WaveOut& out = p::GetWaveOut();
  const p::WaveHandle handle = this->Open();
  // A header has to be prepared before it can be written, and a refused write leaves it free to be
  // prepared next.
  EXPECT_EQ(out.Write(handle, &this->header_), p::kWaveUnprepared);
  ASSERT_EQ(out.Prepare(handle, &this->header_), p::kWaveNoError);
  ASSERT_EQ(out.Write(handle, &this->header_), p::kWaveNoError);
  EXPECT_TRUE(p::LoadFlags(&this->header_) & p::kWhdrInQueue);
  // A queued buffer belongs to the device: it can be neither queued twice nor unprepared until it
  // is done.
  EXPECT_EQ(out.Write(handle, &this->header_), p::kWaveStillPlaying);
  EXPECT_EQ(out.Unprepare(handle, &this->header_), p::kWaveStillPlaying);
  // Half the buffer's length, too soon for a done message.
  this->roles_.Pass(50);
  EXPECT_TRUE(waveRecord.headers.empty());
  // 150 ms in all, past the end of the buffer. One entry in the list also shows that the refused
  // second write queued nothing.
  this->roles_.Pass(100);
  EXPECT_EQ(waveRecord.headers,
            (std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(&this->header_)}));
  // Read once so that both checks look at the same moment: done is set and in-queue is cleared
  // together.
  const uint32_t flags = p::LoadFlags(&this->header_);
  EXPECT_TRUE(flags & p::kWhdrDone);
  EXPECT_FALSE(flags & p::kWhdrInQueue);
  EXPECT_EQ(out.Unprepare(handle, &this->header_), p::kWaveNoError);
  EXPECT_EQ(out.Close(handle), p::kWaveNoError);
}

TYPED_TEST_P(WaveOutContract, AResetReportsEveryQueuedBufferDoneAtOnce) {
  p::WaveOut& out = p::GetWaveOut();
  const p::WaveHandle handle = this->Open();
  ASSERT_EQ(out.Prepare(handle, &this->header_), p::kWaveNoError);
  ASSERT_EQ(out.Write(handle, &this->header_), p::kWaveNoError);
  // No time passes in this test, so the done message can only come from the reset itself, before
  // it returns.
  EXPECT_EQ(out.Reset(handle), p::kWaveNoError);
  EXPECT_EQ(waveRecord.headers.size(), 1u);
  EXPECT_FALSE(p::LoadFlags(&this->header_) & p::kWhdrInQueue);
  EXPECT_EQ(out.Unprepare(handle, &this->header_), p::kWaveNoError);
  EXPECT_EQ(out.Close(handle), p::kWaveNoError);
}

TYPED_TEST_P(WaveOutContract, ClosingTellsTheCallbackAndTheHandleIsThenInvalid) {
  p::WaveOut& out = p::GetWaveOut();
  const p::WaveHandle handle = this->Open();
  EXPECT_EQ(out.Close(handle), p::kWaveNoError);
  // Checked first because back() on an empty vector is undefined.
  ASSERT_FALSE(waveRecord.messages.empty());
  EXPECT_EQ(waveRecord.messages.back(), p::kWomClose);
  // The header was not prepared either, so this also fixes the order of the checks: the handle is
  // judged before the header.
  EXPECT_EQ(out.Write(handle, &this->header_), p::kWaveInvalidHandle);
  EXPECT_EQ(out.Close(handle), p::kWaveInvalidHandle);
}

REGISTER_TYPED_TEST_SUITE_P(WaveOutContract, AWrittenBufferIsReportedDoneOnceWhenItHasPlayed,
                            AResetReportsEveryQueuedBufferDoneAtOnce,
                            ClosingTellsTheCallbackAndTheHandleIsThenInvalid);

template <typename Roles>
class SettingsStoreContract : public ::testing::Test {
 protected:
  // The game's key, made one level at a time as the game makes it.
  p::SettingsKey Key() {
    // A null parent stands for the store's root at the first level; after that each key is the
    // parent of the next.
    p::SettingsKey key = nullptr;
    for (const char* name : {"SOFTWARE", "Orrinworks", "Korvane"}) {
      p::SettingsKey parent = key;
      uint32_t disposition = 0;
      EXPECT_EQ(p::CreateKey(parent, name, &key, &disposition), p::kSettingsOk) << name;
      // The parent is closed as soon as its child is open, so a key must stay usable without the
      // keys above it. The root has no key to close, and the last key is the caller's to close.
      if (parent != nullptr) {
        EXPECT_EQ(p::CloseKey(parent), p::kSettingsOk);
      }
    }
    return key;
  }
  Roles roles_;
};
TYPED_TEST_SUITE_P(SettingsStoreContract);

TYPED_TEST_P(SettingsStoreContract, ADwordReadsBackAndAMissingValueIsNotFound) {
  p::SettingsKey key = this->Key();
  ASSERT_NE(key, nullptr);
  // The size goes in as the room in value and comes out as the bytes stored, so it is set again
  // before each later query.
  uint32_t type = 0, value = 0, size = sizeof value;
  EXPECT_EQ(p::QueryValue(key, "CurrentLevel", &type, &value, &size), p::kSettingsFileNotFound);
  const uint32_t level = 3;
  ASSERT_EQ(p::SetValue(key, "CurrentLevel", p::kRegDword, &level, sizeof level), p::kSettingsOk);
  size = sizeof value;
  ASSERT_EQ(p::QueryValue(key, "CurrentLevel", &type, &value, &size), p::kSettingsOk);
  EXPECT_EQ(type, p::kRegDword);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(value, 3u);
  EXPECT_EQ(p::CloseKey(key), p::kSettingsOk);
}

TYPED_TEST_P(SettingsStoreContract, AValueSurvivesTheKeyAndCanBeDeletedOnce) {
  p::SettingsKey key = this->Key();
  const uint32_t level = 2;
  ASSERT_EQ(p::SetValue(key, "CurrentLevel", p::kRegDword, &level, sizeof level), p::kSettingsOk);
  EXPECT_EQ(p::CloseKey(key), p::kSettingsOk);
  // Walks the same path again: creating a key that already exists opens it with its values intact.
  key = this->Key();
  uint32_t type = 0, value = 0, size = sizeof value;
  ASSERT_EQ(p::QueryValue(key, "CurrentLevel", &type, &value, &size), p::kSettingsOk);
  EXPECT_EQ(value, 2u);
  EXPECT_EQ(p::DeleteValue(key, "CurrentLevel"), p::kSettingsOk);
  // A second delete reports the value as missing rather than succeeding quietly.
  EXPECT_EQ(p::DeleteValue(key, "CurrentLevel"), p::kSettingsFileNotFound);
  size = sizeof value;
  EXPECT_EQ(p::QueryValue(key, "CurrentLevel", &type, &value, &size), p::kSettingsFileNotFound);
  EXPECT_EQ(p::CloseKey(key), p::kSettingsOk);
}

TYPED_TEST_P(SettingsStoreContract, OnlyFourByteDwordsAreStored) {
  p::SettingsKey key = this->Key();
  const uint32_t level = 1;
  // Each call gets one thing wrong, first the type with a proper size, then the size with the
  // proper type, so neither check can hide behind the other.
  EXPECT_EQ(p::SetValue(key, "CurrentLevel", 1, &level, sizeof level),
            p::kSettingsInvalidParameter);
  EXPECT_EQ(p::SetValue(key, "CurrentLevel", p::kRegDword, &level, 2),
            p::kSettingsInvalidParameter);
  EXPECT_EQ(p::CloseKey(key), p::kSettingsOk);
}

TYPED_TEST_P(SettingsStoreContract, ANullKeyOrANameThatLeavesItsKeyIsRefused) {
  uint32_t type = 0, value = 0, size = sizeof value;
  const uint32_t level = 1;
  EXPECT_EQ(p::QueryValue(nullptr, "CurrentLevel", &type, &value, &size),
            p::kSettingsInvalidHandle);
  EXPECT_EQ(p::SetValue(nullptr, "CurrentLevel", p::kRegDword, &level, 4),
            p::kSettingsInvalidHandle);
  // Null is accepted as a parent by CreateKey, as Key() relies on, but not as a key to read, write
  // or close.
  EXPECT_EQ(p::CloseKey(nullptr), p::kSettingsInvalidHandle);
  p::SettingsKey key = this->Key();
  // Writing or creating under such a name is an invalid parameter. Reading is merely not found,
  // since no value can have been stored there.
  for (const char* name : {"", ".", "..", "a/b"}) {
    EXPECT_EQ(p::SetValue(key, name, p::kRegDword, &level, 4), p::kSettingsInvalidParameter)
        << name;
    EXPECT_EQ(p::QueryValue(key, name, &type, &value, &size), p::kSettingsFileNotFound) << name;
    // Starts null and must still be null after the refusal, so no key is handed out that would
    // need closing.
    p::SettingsKey below = nullptr;
    EXPECT_EQ(p::CreateKey(key, name, &below, nullptr), p::kSettingsInvalidParameter) << name;
    EXPECT_EQ(below, nullptr);
  }
  EXPECT_EQ(p::CloseKey(key), p::kSettingsOk);
}

REGISTER_TYPED_TEST_SUITE_P(SettingsStoreContract, ADwordReadsBackAndAMissingValueIsNotFound,
                            AValueSurvivesTheKeyAndCanBeDeletedOnce, OnlyFourByteDwordsAreStored,
                            ANullKeyOrANameThatLeavesItsKeyIsRefused);

}  // namespace contract

// Every role's suite for one backend. The settings store's suite runs with it, as the backend's
// program links its store.
#define KORVANE_ROLE_CONTRACTS(Name, Roles)                                       \
  INSTANTIATE_TYPED_TEST_SUITE_P(Name, WindowContract, ::testing::Types<Roles>);  \
  INSTANTIATE_TYPED_TEST_SUITE_P(Name, DisplayContract, ::testing::Types<Roles>); \
  INSTANTIATE_TYPED_TEST_SUITE_P(Name, TimersContract, ::testing::Types<Roles>);  \
  INSTANTIATE_TYPED_TEST_SUITE_P(Name, WaveOutContract, ::testing::Types<Roles>); \
  INSTANTIATE_TYPED_TEST_SUITE_P(Name, SettingsStoreContract, ::testing::Types<Roles>)
