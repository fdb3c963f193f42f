// The SDL backend on SDL's dummy video driver: no display server, and no GL driver loaded.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

namespace p = platform;
using platform::sdl::SdlBackend;

struct Message {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  bool operator==(const Message&) const = default;
};

struct ProcedureLog {
  std::vector<Message> messages;
  int ticks = 0;
  p::WindowHandle timerWindow = nullptr;
};
ProcedureLog procedureLog;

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

void QuitOnThirdTick(void* window, uint32_t message, uint32_t, uint32_t) {
  procedureLog.timerWindow = window;
  EXPECT_EQ(message, p::kMsgTimer);
  if (++procedureLog.ticks == 3) p::GetWindow().PostQuit(4);
}

std::vector<uint32_t> Ids() {
  std::vector<uint32_t> ids;
  for (const auto& m : procedureLog.messages) ids.push_back(m.message);
  return ids;
}

class SdlBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override {
    procedureLog = ProcedureLog{};
    backend = std::make_unique<SdlBackend>(platform::sdl::WindowOptions{});
    ASSERT_TRUE(backend->Ready()) << backend->Error();
    ASSERT_NE(p::GetWindow().Create("Korvane", Procedure), nullptr);
    procedureLog.messages.clear();
  }
  void TearDown() override { backend.reset(); }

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
  SDL_Event Motion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
  }
  SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
  }

  std::unique_ptr<SdlBackend> backend;
};

TEST_F(SdlBackendTest, TheWindowIsTwiceTheFrameAndTitledForTheGame) {
  int width = 0, height = 0;
  SDL_GetWindowSize(backend->Window().Handle(), &width, &height);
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
  EXPECT_EQ(properties.yPitch, 480);
  EXPECT_EQ(properties.bitsPerPixel, 16u);
  EXPECT_EQ(properties.formatFlags, p::kFormat565);
  uint16_t* pixels = display.BeginDraw();
  ASSERT_NE(pixels, nullptr);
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

  SDL_SetWindowSize(backend->Window().Handle(), 500, 700);  // 2x with bars of 10 and 30
  SDL_PumpEvents();  // the renderer learns of the new size from the window's events
  ASSERT_TRUE(display.Render());
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(backend->Window().Renderer(), &width, &height);
  ASSERT_EQ(width, 500);
  ASSERT_EQ(height, 700);
  std::vector<uint32_t> shown(static_cast<size_t>(width) * height);
  ASSERT_EQ(SDL_RenderReadPixels(backend->Window().Renderer(), nullptr, SDL_PIXELFORMAT_RGB888,
                                 shown.data(), width * 4),
            0)
      << SDL_GetError();
  auto at = [&](int x, int y) { return shown[static_cast<size_t>(y) * width + x] & 0xFFFFFF; };
  EXPECT_EQ(at(9, 300), 0x000000u);    // left bar
  EXPECT_EQ(at(250, 29), 0x000000u);   // top bar
  EXPECT_EQ(at(490, 669), 0x000000u);  // right bar
  EXPECT_EQ(at(10, 30), 0xFF0000u);    // frame (0, 0) covers 2 x 2 pixels, unblended
  EXPECT_EQ(at(11, 31), 0xFF0000u);
  EXPECT_EQ(at(12, 30), 0x0000FFu);
  EXPECT_EQ(at(489, 669), 0x00FF00u);
  EXPECT_EQ(at(488, 668), 0x00FF00u);
  EXPECT_EQ(at(487, 668), 0x0000FFu);
}

TEST_F(SdlBackendTest, TheLeftButtonIsThePenInFramePixelsAndMovesCountOnlyWhilePressed) {
  auto& window = backend->Window();
  window.HandleEvent(Motion(10, 10));  // pen up: no message
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 101, 201, SDL_BUTTON_RIGHT));
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 101, 201));  // 2x: frame (50, 100)
  window.HandleEvent(Motion(600, -4));                             // dragged out: clamped
  window.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 478, 2));
  window.HandleEvent(Motion(20, 20));
  const std::vector<Message> expected = {
      {p::kMsgLButtonDown, p::kKeyLButton, p::PointParam(50, 100)},
      {p::kMsgMouseMove, p::kKeyLButton, p::PointParam(239, 0)},
      {p::kMsgLButtonUp, 0, p::PointParam(239, 1)},
  };
  EXPECT_EQ(procedureLog.messages, expected);
}

TEST_F(SdlBackendTest, AFingerIsThePenAndTheMouseSDLMakesOfItIsIgnored) {
  auto& window = backend->Window();
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  window.HandleEvent(finger);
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
  const std::vector<Message> expected = {
      {p::kMsgLButtonDown, p::kKeyLButton, p::PointParam(120, 80)},
      {p::kMsgLButtonUp, 0, p::PointParam(239, 319)},
  };
  EXPECT_EQ(procedureLog.messages, expected);
}

TEST_F(SdlBackendTest, FocusEventsBecomeFocusMessagesOnceEach) {
  auto& window = backend->Window();
  EXPECT_TRUE(window.IsForeground());  // shown, never told otherwise
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(window.IsForeground());
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(window.IsForeground());
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{p::kMsgKillFocus, p::kMsgSetFocus}));
}

TEST_F(SdlBackendTest, TheLoopPaintsWhatIsInvalidFiresTimersAndEndsAtTheQuit) {
  auto& window = backend->Window();
  p::GetTimers().Set(101, 5, QuitOnThirdTick);
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
  const uint32_t start = p::GetTickCount();
  EXPECT_EQ(window.RunMessageLoop(), 4);
  EXPECT_GE(p::GetTickCount() - start, 15u);
  EXPECT_EQ(procedureLog.ticks, 3);
  EXPECT_EQ(procedureLog.timerWindow, static_cast<p::WindowHandle>(&window));
  ASSERT_FALSE(procedureLog.messages.empty());
  EXPECT_EQ(procedureLog.messages.front().message, p::kMsgPaint);
}

TEST_F(SdlBackendTest, ClosingTheWindowDestroysItAndQuits) {
  auto& window = backend->Window();
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{p::kMsgClose, p::kMsgDestroy}));
  EXPECT_EQ(window.Handle(), nullptr);
  EXPECT_FALSE(window.IsForeground());
  EXPECT_EQ(window.RunMessageLoop(), 0);
}

}  // namespace
