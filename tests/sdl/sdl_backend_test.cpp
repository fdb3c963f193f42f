// SPDX-License-Identifier: MIT
// The SDL backend on SDL's dummy video driver: no display server, and no GL driver loaded.
#include "platform/sdl/sdl_backend.h"
#include "support/files.h"
#include "support/temp_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

namespace {

namespace p = platform;
using platform::sdl::SdlBackend;

// Drives an SDL backend with hand-built SDL events and checks what comes out: window messages,
// pixels, timer ticks, named keys and saved pictures. The fixture builds a fresh backend before
// each of its tests and creates a window whose procedure appends every message to one global log,
// and the tests compare that log with the list they expect. Events go straight into the window's
// HandleEvent, so most tests need no message loop. Mouse positions are window pixels while logged
// positions are frame pixels, so at the starting scale of 2 a click at (101, 201) is logged as
// (50, 100). The driver-choice tests stand apart and call plain functions with tables of cases.
struct Message {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  bool operator==(const Message&) const = default;
};

// Shared by the window procedure and the timer callbacks, which are free functions and have no
// test object to write to. The fixture replaces it before each test, so nothing carries over from
// one test to the next.
struct ProcedureLog {
  std::vector<Message> messages;
  int ticks = 0;
  // The window handed to the timer callback, kept so that the loop test can compare it with the
  // backend's own window.
  p::WindowHandle timerWindow = nullptr;
};
ProcedureLog procedureLog;

// Logs the message before acting on it, so a message that sets off another stands ahead of it in
// the log. A close goes on to the default procedure, which destroys the window and so brings this
// function a destroy message; that one posts quit code 0, which the message loop returns.
intptr_t Procedure(p::WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  procedureLog.messages.push_back({message, wParam, lParam});
  switch (message) {
    case p::kMsgPaint:
      p::GetWindow().BeginPaint();
      p::GetWindow().EndPaint();
      return 0;
    case p::kMsgClose:
      return p::GetWindow().DefaultProcedure(message, wParam, lParam);
    case p::kMsgDestroy:
      p::GetWindow().PostQuit(0);
      return 0;
    default:
      return 0;
  }
}

// Posts its quit on exactly the third tick. The code 4 differs from the 0 posted on destroy, so a
// loop that returns 4 was ended by this timer. Ticks are counted here and not added to the message
// list.
void QuitOnThirdTick(void* window, uint32_t message, uint32_t, uint32_t) {
  procedureLog.timerWindow = window;
  EXPECT_EQ(message, p::kMsgTimer);
  if (++procedureLog.ticks == 3) p::GetWindow().PostQuit(4);
}

// The messages without paints: the paint left pending by the window's creation goes out at
// the first input that comes a millisecond or more later, which a test cannot time.
std::vector<Message> Unpainted() {
  std::vector<Message> messages;
  for (const auto& m : procedureLog.messages) {
    if (m.message != p::kMsgPaint) messages.push_back(m);
  }
  return messages;
}

// Message numbers alone, in order, for tests where the parameters do not matter. Built on
// Unpainted, so a stray paint cannot upset a comparison.
std::vector<uint32_t> Ids() {
  std::vector<uint32_t> ids;
  for (const auto& m : Unpainted()) ids.push_back(m.message);
  return ids;
}

// Puts ticks in the same list as the window's messages, so their order relative to input can be
// checked. The tick's time goes in lParam.
void NoteTick(void*, uint32_t, uint32_t, uint32_t time) {
  procedureLog.messages.push_back({p::kMsgTimer, 0, static_cast<intptr_t>(time)});
}

class SdlBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Set before the first backend is built, because SDL reads these variables when it starts its
    // video and audio. The final 1 overwrites a value already in the environment, so a developer's
    // own driver setting does not reach the tests.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override {
    // Cleared before the window is created, because creation may already call the procedure.
    procedureLog = ProcedureLog{};
    backend = std::make_unique<SdlBackend>(platform::sdl::WindowOptions{});
    // A fatal failure in SetUp makes gtest skip the test's body, so no test runs on a backend or
    // window that is not there.
    ASSERT_TRUE(backend->Ready()) << backend->Error();
    ASSERT_NE(p::GetWindow().Create("Korvane", Procedure), nullptr);
    // Drops whatever arrived during creation, so each test sees only what came after it. A paint
    // may still be pending at this point, which is why most tests read the log through Unpainted.
    procedureLog.messages.clear();
  }
  void TearDown() override { backend.reset(); }

  // Positions are in window pixels, bars included. The default mouse is number 0, an ordinary one;
  // a test passes SDL_TOUCH_MOUSEID to imitate the mouse events SDL makes from touches.
  SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                        Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
  }
  // The button state in the event stays 0 even when a test means a drag. A move counts as a drag
  // only because the window remembers the earlier button-down.
  SDL_Event Motion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
  }
  // Only the kind of event is filled in. A size change made this way carries no size, so it does
  // not resize anything by itself.
  SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
  }
  // A fresh press: repeat stays 0, and tests of held keys set it themselves. The scancode stays 0
  // too, so the key is known by its keycode alone.
  SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
  }

  std::unique_ptr<SdlBackend> backend;
};

// Only drivers without a visible window can be refused, and asking for them by name lifts the
// refusal. The name is matched without regard to case and may be one entry of a comma-separated
// list, but it must match whole: "offscreenx" does not allow "offscreen". Asking for x11 does not
// excuse ending up on dummy, and having no current driver is not a refusal.
TEST(SdlVideoDriver, DriversThatShowNothingAreRefusedUnlessAskedFor) {
  const struct {
    const char* current;
    const char* asked;
    bool refused;
  } cases[] = {
      {"x11", nullptr, false},          {"wayland", "", false},
      {"offscreen", nullptr, true},     {"dummy", nullptr, true},
      {"offscreen", "", true},          {"dummy", "x11", true},
      {"offscreen", "offscreen", false}, {"dummy", "dummy", false},
      {"dummy", "DUMMY", false},        {"offscreen", "wayland,offscreen", false},
      {"offscreen", "offscreenx", true}, {nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::sdl::RefusedVideoDriver(c.current, c.asked), c.refused)
        << (c.current ? c.current : "none") << " asked " << (c.asked ? c.asked : "none");
  }
}

// Wayland is tried only where its socket is, so that libwayland never complains of a missing
// one; a driver the user names is left to SDL.
TEST(SdlVideoDriver, WaylandIsChosenOnlyWhereItsSocketIs) {
  korvane_test::TempFolder folder;
  const std::string runtime = folder.Path();
  const std::string socketPath = runtime + "/wayland-1";
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Checked before the copy, which has no bound of its own. The strict comparison leaves at least
  // one byte of the zeroed address after the path, so it stays terminated.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  // Binding creates the socket file in the folder. Nothing listens on it, so a connection would be
  // refused; the cases below expect Wayland all the same, so what counts is that the file is a
  // socket.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // A name that exists but is an ordinary file, to show that existence alone is not enough.
  korvane_test::WriteText(runtime + "/wayland-file", "not a socket");
  const struct {
    // The first four are the inputs in the order the function takes them, with nullptr for an
    // unset variable. A display name is looked up in the runtime folder, which must be an absolute
    // path; a display that is itself an absolute path needs no runtime folder. A given
    // waylandSocket is enough without either.
    const char *asked, *waylandSocket, *waylandDisplay, *runtimeDir, *chosen;
  } cases[] = {
      {nullptr, nullptr, nullptr, runtime.c_str(), "x11"},
      {"", nullptr, "", runtime.c_str(), "x11"},
      {nullptr, nullptr, "wayland-1", runtime.c_str(), "x11,wayland"},
      {"", nullptr, "wayland-1", runtime.c_str(), "x11,wayland"},
      {nullptr, nullptr, socketPath.c_str(), nullptr, "x11,wayland"},
      {nullptr, nullptr, "wayland-2", runtime.c_str(), "x11"},
      {nullptr, nullptr, "wayland-file", runtime.c_str(), "x11"},
      {nullptr, nullptr, "wayland-1", nullptr, "x11"},
      {nullptr, nullptr, "wayland-1", "", "x11"},
      {nullptr, nullptr, "wayland-1", "relative", "x11"},
      {nullptr, "5", nullptr, nullptr, "x11,wayland"},
      {"dummy", nullptr, nullptr, nullptr, ""},
      {"wayland", nullptr, "wayland-2", runtime.c_str(), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        platform::sdl::ChosenVideoDrivers(c.asked, c.waylandSocket, c.waylandDisplay, c.runtimeDir),
        c.chosen)
        << (c.asked ? c.asked : "unset") << " " << (c.waylandDisplay ? c.waylandDisplay : "unset")
        << " in " << (c.runtimeDir ? c.runtimeDir : "unset");
  }
  close(listener);
}

// The dummy driver's screen is 1024 x 768: twice the frame is the most that fits with room for
// the window's decorations.
TEST_F(SdlBackendTest, TheWindowIsTheLargestScaleThatFitsAndTitledForTheGame) {
  int width = 0, height = 0;
  SDL_GetWindowSize(backend->Window().Handle(), &width, &height);
  // Three times the frame would be 720 x 960, taller than the 768 rows of the screen, so the scale
  // is 2: 2 x 240 = 480 and 2 x 320 = 640.
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 640);
  EXPECT_STREQ(SDL_GetWindowTitle(backend->Window().Handle()), "Korvane");
}

TEST_F(SdlBackendTest, TheDisplayIsTheFrameIn565WithItsOwnMemory) {
  auto& display = p::GetDisplay();
  EXPECT_EQ(display.BeginDraw(), nullptr);  // not open yet
  ASSERT_TRUE(display.Open());
  const p::DisplayProperties properties = display.Properties();
  EXPECT_EQ(properties.width, 240u);
  EXPECT_EQ(properties.height, 320u);
  EXPECT_EQ(properties.xPitch, 2);
  // Pitches are in bytes: one pixel is 2, and one row is 240 x 2 = 480.
  EXPECT_EQ(properties.yPitch, 480);
  EXPECT_EQ(properties.bitsPerPixel, 16u);
  EXPECT_EQ(properties.formatFlags, p::kFormat565);
  uint16_t* pixels = display.BeginDraw();
  ASSERT_NE(pixels, nullptr);
  // The pointer counts pixels, not bytes, so row 5, column 7 is index 5 x 240 + 7 = 1207.
  pixels[5 * 240 + 7] = 0xF800;
  display.EndDraw();
  EXPECT_EQ(display.BeginDraw()[5 * 240 + 7], 0xF800);  // the memory persists between draws
  display.EndDraw();
  display.Close();
  EXPECT_EQ(display.BeginDraw(), nullptr);
}

TEST_F(SdlBackendTest, EndDrawShowsTheFrameScaledWithNearestPixelsAndBlackBars) {
  auto& display = backend->Display();
  ASSERT_TRUE(display.Open());
  uint16_t* pixels = display.BeginDraw();
  for (int i = 0; i < 240 * 320; ++i) pixels[i] = 0x001F;  // blue
  pixels[0] = 0xF800;                                      // red at (0, 0)
  pixels[319 * 240 + 239] = 0x07E0;                        // green at (239, 319)
  display.EndDraw();

  // The scale is a whole number: 500 / 240 and 700 / 320 both allow 2. The picture is then 480 x
  // 640, leaving (500 - 480) / 2 = 10 columns on each side and (700 - 640) / 2 = 30 rows above and
  // below.
  SDL_SetWindowSize(backend->Window().Handle(), 500, 700);  // 2x with bars of 10 and 30
  SDL_PumpEvents();  // the renderer learns of the new size from the window's events
  ASSERT_TRUE(display.Render());
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(backend->Window().Renderer(), &width, &height);
  // Fatal, because the positions read below are fixed numbers that would fall outside a smaller
  // buffer.
  ASSERT_EQ(width, 500);
  ASSERT_EQ(height, 700);
  std::vector<uint32_t> shown(static_cast<size_t>(width) * height);
  ASSERT_EQ(SDL_RenderReadPixels(backend->Window().Renderer(), nullptr, SDL_PIXELFORMAT_RGB888,
                                 shown.data(), width * 4),
            0)
      << SDL_GetError();
  // The top byte of an RGB888 pixel carries no colour, so it is masked off before comparing.
  auto at = [&](int x, int y) { return shown[static_cast<size_t>(y) * width + x] & 0xFFFFFF; };
  // Column 9 is the last of the left bar, row 29 the last of the top bar and column 490 the first
  // of the right one, so a picture out of place by one pixel towards any of them fails.
  EXPECT_EQ(at(9, 300), 0x000000u);    // left bar
  EXPECT_EQ(at(250, 29), 0x000000u);   // top bar
  EXPECT_EQ(at(490, 669), 0x000000u);  // right bar
  EXPECT_EQ(at(10, 30), 0xFF0000u);    // frame (0, 0) covers 2 x 2 pixels, unblended
  EXPECT_EQ(at(11, 31), 0xFF0000u);
  EXPECT_EQ(at(12, 30), 0x0000FFu);
  // Frame (239, 319) starts at x = 10 + 2 x 239 = 488 and y = 30 + 2 x 319 = 668, so it covers 488
  // to 489 and 668 to 669. Column 487 already belongs to its blue neighbour.
  EXPECT_EQ(at(489, 669), 0x00FF00u);
  EXPECT_EQ(at(488, 668), 0x00FF00u);
  EXPECT_EQ(at(487, 668), 0x0000FFu);
}

TEST_F(SdlBackendTest, TheLeftButtonIsThePenInFramePixelsAndMovesCountOnlyWhilePressed) {
  auto& window = backend->Window();
  window.HandleEvent(Motion(10, 10));  // pen up: no message
  // Another button puts no pen down and sends nothing.
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 101, 201, SDL_BUTTON_RIGHT));
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 101, 201));  // 2x: frame (50, 100)
  window.HandleEvent(Motion(600, -4));  // dragged out: one pixel beyond the edges it passed
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 478, 2));
  window.HandleEvent(Motion(20, 20));
  // Six events make three messages. Window positions are halved and rounded down: (101, 201) gives
  // (50, 100) and (478, 2) gives (239, 1). The drag to (600, -4) is held at column 240, one past
  // the last, and at kBeforeFrame above the top. The second field is the button state, so it is 0
  // once the button is up.
  const std::vector<Message> expected = {
      {p::kMsgLButtonDown, p::kKeyLButton, p::PointParam(50, 100)},
      {p::kMsgMouseMove, p::kKeyLButton, p::PointParam(240, p::kBeforeFrame)},
      {p::kMsgLButtonUp, 0, p::PointParam(239, 1)},
  };
  EXPECT_EQ(Unpainted(), expected);
}

// A pen-down on a black bar is not the game's, nor is what follows it until the pen is up; a
// pen that went down on the picture and is dragged onto the bars stands one pixel beyond the
// frame's edge, on no button.
TEST_F(SdlBackendTest, APenDownOnTheBarsIsIgnored) {
  auto& window = backend->Window();
  SDL_SetWindowSize(window.Handle(), 500, 700);  // 2x with bars of 10 and 30
  SDL_PumpEvents();
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 300));  // left bar
  // Over the picture, but the pen went down on a bar, so this move and the release after it are
  // dropped as well.
  window.HandleEvent(Motion(100, 300));
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 300));
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 250, 20));  // top bar
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 250, 20));
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  // Finger positions are fractions of the window: 0.99 x 500 = 495, and the right bar starts at
  // column 490.
  finger.tfinger.x = 0.99f;  // the right bar
  finger.tfinger.y = 0.5f;
  window.HandleEvent(finger);
  finger.type = SDL_FINGERUP;
  window.HandleEvent(finger);
  EXPECT_TRUE(Unpainted().empty());

  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 30));  // frame (0, 0)
  window.HandleEvent(Motion(495, 20));                           // the top and right bars
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 2, 690));    // the bottom and left ones
  // Each axis is held on its own. For the move, x = 495 is past the picture's last column, 489,
  // and gives 240, while y = 20 is above row 30 and gives kBeforeFrame. For the release, x = 2
  // lies left of column 10 and gives kBeforeFrame, while y = 690 is below row 669 and gives 320.
  const std::vector<Message> expected = {
      {p::kMsgLButtonDown, p::kKeyLButton, p::PointParam(0, 0)},
      {p::kMsgMouseMove, p::kKeyLButton, p::PointParam(240, p::kBeforeFrame)},
      {p::kMsgLButtonUp, 0, p::PointParam(p::kBeforeFrame, 320)},
  };
  EXPECT_EQ(Unpainted(), expected);
}

TEST_F(SdlBackendTest, AFingerIsThePenAndTheMouseSDLMakesOfItIsIgnored) {
  auto& window = backend->Window();
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  window.HandleEvent(finger);
  // SDL's mouse copy of the same touch. If it were taken, the log would hold a second button-down.
  window.HandleEvent(
      MouseButton(SDL_MOUSEBUTTONDOWN, 240, 160, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  SDL_Event other = finger;  // a second finger does not move the pen
  other.type = SDL_FINGERMOTION;
  other.tfinger.fingerId = 8;
  window.HandleEvent(other);
  finger.type = SDL_FINGERUP;
  finger.tfinger.x = 1.0f;
  finger.tfinger.y = 1.0f;
  window.HandleEvent(finger);
  // 0.5 x 480 = 240 and 0.25 x 640 = 160, halved to frame (120, 80).
  const std::vector<Message> expected = {
      {p::kMsgLButtonDown, p::kKeyLButton, p::PointParam(120, 80)},
      {p::kMsgLButtonUp, 0, p::PointParam(240, 320)},  // the window's far corner, off the picture
  };
  EXPECT_EQ(Unpainted(), expected);
}

TEST_F(SdlBackendTest, PicturesSavedInOneSecondAllStay) {
  std::string folder = (std::filesystem::temp_directory_path() / "korvane-f12-XXXXXX").string();
  // mkdtemp replaces the X's inside the string's own buffer, so from here on folder holds the real
  // name.
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
  ASSERT_TRUE(backend->Display().Open());
  // A set, so two saves that returned the same path would leave fewer than three entries.
  std::set<std::string> saved;
  for (int i = 0; i < 3; ++i) saved.insert(backend->Window().SaveScreenshot());
  // The environment belongs to the whole process, so the variable is removed before later tests
  // can see it.
  unsetenv("XDG_PICTURES_DIR");
  EXPECT_EQ(saved.size(), 3u);
  for (const std::string& path : saved) EXPECT_TRUE(std::filesystem::exists(path)) << path;
  std::filesystem::remove_all(folder);
}

TEST_F(SdlBackendTest, FocusEventsBecomeFocusMessagesOnceEach) {
  auto& window = backend->Window();
  EXPECT_TRUE(window.IsForeground());  // shown, never told otherwise
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // Sent again without a change in between. Messages follow the change of focus, not the number of
  // events, so four events make two messages.
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(window.IsForeground());
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(window.IsForeground());
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{p::kMsgKillFocus, p::kMsgSetFocus}));
}

TEST_F(SdlBackendTest, TheLoopPaintsWhatIsInvalidFiresTimersAndEndsAtTheQuit) {
  auto& window = backend->Window();
  // Three ticks 5 ms apart give the 15 ms checked below.
  p::GetTimers().Set(101, 5, QuitOnThirdTick);
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
  const uint32_t start = p::GetTickCount();
  EXPECT_EQ(window.RunMessageLoop(), 4);
  EXPECT_GE(p::GetTickCount() - start, 15u);
  EXPECT_EQ(procedureLog.ticks, 3);
  EXPECT_EQ(procedureLog.timerWindow, static_cast<p::WindowHandle>(&window));
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(procedureLog.messages.empty());
  EXPECT_EQ(procedureLog.messages.front().message, p::kMsgPaint);
}

TEST_F(SdlBackendTest, ClosingTheWindowDestroysItAndQuits) {
  auto& window = backend->Window();
  // One event runs the whole chain inside this call: the procedure gets the close, hands it to the
  // default procedure, and gets the destroy in turn.
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{p::kMsgClose, p::kMsgDestroy}));
  EXPECT_EQ(window.Handle(), nullptr);
  EXPECT_FALSE(window.IsForeground());
  // The quit was posted when the window was destroyed, before the loop started; the loop still
  // finds it and returns its code at once.
  EXPECT_EQ(window.RunMessageLoop(), 0);
}

TEST_F(SdlBackendTest, EachInputComesAfterTheTimerTicksThatFellDueBeforeIt) {
  auto& window = backend->Window();
  std::vector<std::pair<uint32_t, p::sdl::Input::Kind>> seen;
  window.SetInputObserver([&](uint32_t tick, const p::sdl::Input& input) {
    seen.push_back({tick, input.kind});
  });
  const uint32_t start = p::GetTickCount();
  p::GetTimers().Set(101, 10, NoteTick);
  SDL_Delay(35);
  // No loop is running, so this call itself has to deliver the overdue ticks, those at 10, 20 and
  // 30 ms after a wait of 35, before it passes the button on.
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 101, 201));
  const std::vector<Message> messages = Unpainted();
  ASSERT_GE(messages.size(), 4u);  // at least three ticks, however late the event came
  // Stops short of the last message, which is the button. Message i must carry the time its tick
  // was due, not when it was delivered: start + 10, start + 20, and so on.
  for (size_t i = 0; i + 1 < messages.size(); ++i) {
    EXPECT_EQ(messages[i].message, p::kMsgTimer);
    EXPECT_EQ(messages[i].lParam, static_cast<intptr_t>(start + 10 * (i + 1)));  // on time
  }
  EXPECT_EQ(messages.back().message, p::kMsgLButtonDown);
  // With four messages there were three ticks, so the last was due at start + 30. The input's own
  // time must lie from there up to, but not including, start + 40, when another tick would have
  // come first.
  const uint32_t lastTick = start + 10 * static_cast<uint32_t>(messages.size() - 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_GE(seen[0].first, lastTick);
  EXPECT_LT(seen[0].first, lastTick + 10);
  // The observer is given the same time that the game's clock still reads after the event.
  EXPECT_EQ(seen[0].first, p::GetTickCount());
  EXPECT_EQ(seen[0].second, p::sdl::Input::Kind::kDown);
}

TEST_F(SdlBackendTest, EscapeIsTheBackKeyAndTheWindowsOwnKeysNeverReachTheGame) {
  auto& window = backend->Window();
  int backs = 0;
  window.SetBackKey([&] { ++backs; });
  std::vector<p::sdl::Input::Kind> seen;
  window.SetInputObserver(
      [&](uint32_t, const p::sdl::Input& input) { seen.push_back(input.kind); });
  window.HandleEvent(Key(SDLK_ESCAPE));
  SDL_Event repeated = Key(SDLK_ESCAPE);
  repeated.key.repeat = 1;  // a held key goes back once
  window.HandleEvent(repeated);
  window.HandleEvent(Key(SDLK_a));
  // F11 and Alt+Enter are each sent twice, so full screen is switched on and off again and the
  // window ends as it began.
  window.HandleEvent(Key(SDLK_F11));
  window.HandleEvent(Key(SDLK_F11));
  window.HandleEvent(Key(SDLK_RETURN, KMOD_LALT));
  window.HandleEvent(Key(SDLK_RETURN, KMOD_LALT));
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(seen, (std::vector<p::sdl::Input::Kind>{p::sdl::Input::Kind::kBack}));
  EXPECT_TRUE(Ids().empty());
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the plain full-screen bit, so a zero here rules out
  // both kinds of full screen.
  EXPECT_EQ(SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

TEST_F(SdlBackendTest, TheGamesKeysReachItByNameAndHeldOrModifiedOnesDoNot) {
  auto& window = backend->Window();
  std::vector<std::string> pressed, observed;
  window.SetGameKeys([&](const char* name) { pressed.push_back(name); });
  window.SetInputObserver([&](uint32_t, const p::sdl::Input& input) {
    if (input.kind == p::sdl::Input::Kind::kKey) observed.push_back(input.key);
  });
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    const char* name;  // nullptr: not the game's
  };
  // Num Lock, Caps Lock and Shift do not change a key's name, and keypad keys have names of their
  // own. Ctrl, Alt or the GUI key keeps a key from the game, except that either Ctrl with q, and
  // no Alt, is "ctrl+q". The digit 0 is not the game's on either part of the keyboard.
  const Case cases[] = {
      {SDLK_7, KMOD_NONE, "7"},         {SDLK_KP_7, KMOD_NUM, "kp7"},
      {SDLK_1, KMOD_LSHIFT, "1"},       {SDLK_KP_3, KMOD_NONE, "kp3"},
      {SDLK_RETURN, KMOD_NONE, "enter"}, {SDLK_KP_ENTER, KMOD_NONE, "kp-enter"},
      {SDLK_SPACE, KMOD_NONE, "space"}, {SDLK_m, KMOD_CAPS, "m"},
      {SDLK_q, KMOD_LCTRL, "ctrl+q"},   {SDLK_q, KMOD_RCTRL, "ctrl+q"},
      {SDLK_q, KMOD_NONE, nullptr},     {SDLK_q, KMOD_LCTRL | KMOD_LALT, nullptr},
      {SDLK_0, KMOD_NONE, nullptr},     {SDLK_KP_0, KMOD_NONE, nullptr},
      {SDLK_m, KMOD_LCTRL, nullptr},    {SDLK_5, KMOD_LALT, nullptr},
      {SDLK_5, KMOD_LGUI, nullptr},     {SDLK_UP, KMOD_NONE, "up"},
      {SDLK_DOWN, KMOD_NONE, "down"},   {SDLK_LEFT, KMOD_NONE, "left"},
      {SDLK_RIGHT, KMOD_NONE, "right"}, {SDLK_UP, KMOD_LALT, nullptr},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    window.HandleEvent(Key(c.key, c.mod));
    // Gathered in the order sent, so the comparison checks order as well as names: 14 of the 22
    // presses are expected.
    if (c.name != nullptr) expected.push_back(c.name);
  }
  SDL_Event repeated = Key(SDLK_5);
  repeated.key.repeat = 1;  // a held digit places one mark
  window.HandleEvent(repeated);
  EXPECT_EQ(pressed, expected);
  EXPECT_EQ(observed, expected) << "a recorded session keeps its keys";
}

TEST_F(SdlBackendTest, APadsButtonsAndItsStickReachTheGameByName) {
  auto& window = backend->Window();
  std::vector<std::string> pressed, observed;
  window.SetPadButtons([&](const char* name) { pressed.push_back(name); });
  window.SetInputObserver([&](uint32_t, const p::sdl::Input& input) {
    if (input.kind == p::sdl::Input::Kind::kPad) observed.push_back(input.key);
  });
  auto button = [&](Uint8 which, Uint32 type = SDL_CONTROLLERBUTTONDOWN) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.button = which;
    window.HandleEvent(event);
  };
  auto axis = [&](Uint8 which, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = which;
    event.caxis.value = value;
    window.HandleEvent(event);
  };
  // Nine buttons but seven names: X and the guide button stand for nothing in the game.
  for (Uint8 b : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                  SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                  SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START,
                  SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_GUIDE}) {
    button(b);
  }
  button(SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLERBUTTONUP);  // a release is no press
  // The stick: out half way is a step, held out it is no more, back to rest and out again is
  // the next; flung across it steps the other way; the right stick and the triggers play none.
  axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  axis(SDL_CONTROLLER_AXIS_LEFTX, 12000);  // not back yet
  axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  axis(SDL_CONTROLLER_AXIS_LEFTX, 17000);
  // Crosses from right to left without an event at rest in between, and still counts as a new
  // step.
  axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  // SDL's vertical axis is negative upwards, so this is "up". The two axes are followed
  // separately: the horizontal one is still held left here.
  axis(SDL_CONTROLLER_AXIS_LEFTY, -20000);
  axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  axis(SDL_CONTROLLER_AXIS_LEFTY, 20000);
  axis(SDL_CONTROLLER_AXIS_RIGHTX, 30000);
  axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
  const std::vector<std::string> expected = {"up",    "down",  "left",  "right", "a",  "b",
                                             "start", "right", "right", "left",  "up", "down"};
  // After the seven buttons, the stick gives "right" at the first 20000, again at 17000 once it
  // has been at 0, "left" at -30000, then "up" and "down". The return to 12000 is too far out to
  // count as rest, so the 20000 after it adds nothing.
  EXPECT_EQ(pressed, expected);
  EXPECT_EQ(observed, expected) << "a recorded session keeps its pad";
}

TEST_F(SdlBackendTest, APadPulledOutThatWasNeverOpenedIsPassedOver) {
  auto& window = backend->Window();
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // In a removal this is the instance number of an opened pad; in an addition, below, it is an
  // index into SDL's list of devices.
  removed.cdevice.which = 12345;
  window.HandleEvent(removed);
  SDL_Event added{};
  added.type = SDL_CONTROLLERDEVICEADDED;
  added.cdevice.which = 99;  // no such device: nothing opens
  window.HandleEvent(added);
  EXPECT_EQ(window.OpenPads(), 0u);
  EXPECT_TRUE(procedureLog.messages.empty());
}

TEST_F(SdlBackendTest, AnExposeShowsTheLastFrameAgainWithoutTheGame) {
  auto& display = backend->Display();
  ASSERT_TRUE(display.Open());
  const uint64_t presents = display.PresentCount();
  backend->Window().HandleEvent(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
  backend->Window().HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
  EXPECT_EQ(display.PresentCount(), presents + 2);
  // Reads the raw log, not Unpainted: not even a paint message may reach the game here.
  EXPECT_TRUE(procedureLog.messages.empty());
}

TEST_F(SdlBackendTest, F12SavesThePictureAtTheWindowsScaleAndSaysSoInTheTitle) {
  korvane_test::TempFolder temp;
  const std::string folder = temp.Path("pictures");
  setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
  auto& display = backend->Display();
  ASSERT_TRUE(display.Open());
  display.BeginDraw()[0] = 0xF800;
  display.EndDraw();
  backend->Window().HandleEvent(Key(SDLK_F12));
  unsetenv("XDG_PICTURES_DIR");

  std::vector<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) saved.push_back(entry);
  ASSERT_EQ(saved.size(), 1u);
  const std::string name = saved[0].filename().string();
  EXPECT_TRUE(name.starts_with("korvane-") && name.ends_with(".png")) << name;
  // Only the length is compared, because the time in the name is not known beforehand.
  EXPECT_EQ(name.size(), std::string("korvane-YYYYMMDD-HHMMSS.png").size());
  png_image image{};
  // libpng's simplified reader wants the structure zeroed with the version set before the first
  // call.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, saved[0].c_str()), 0);
  EXPECT_EQ(image.width, 480u);  // the window shows the frame at 2x
  EXPECT_EQ(image.height, 640u);
  // Only the header was read, and no finishing call follows to release the reader's memory, so it
  // is freed here.
  png_image_free(&image);

  SDL_Window* handle = backend->Window().Handle();
  EXPECT_EQ(std::string(SDL_GetWindowTitle(handle)), "Korvane \u2014 saved " + name);
  backend->Window().RestoreTitleWhenDue(p::virtual_time::LoopClock::RealNowMs());
  EXPECT_NE(std::string(SDL_GetWindowTitle(handle)), "Korvane");  // not yet two seconds
  // The time is passed in, so the test steps past the notice without waiting for it. The picture
  // was saved before this clock reading, so adding the full notice time is sure to reach its end.
  backend->Window().RestoreTitleWhenDue(p::virtual_time::LoopClock::RealNowMs() +
                                        p::sdl::SdlWindow::kTitleNoticeMs);
  EXPECT_STREQ(SDL_GetWindowTitle(handle), "Korvane");
}

}  // namespace
