// SPDX-License-Identifier: MIT
#include "platform/headless/headless_window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::headless::HeadlessWindow;
namespace p = platform;

struct Message {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  bool operator==(const Message&) const = default;
};

// What a window procedure like the game's does: paints between BeginPaint and EndPaint, leaves
// the close to the default handling and quits on destroy.
struct ProcedureLog {
  std::vector<Message> messages;
  // The procedure is a plain function, so this is how it reaches the window. It must be set before
  // Create, which already sends messages.
  HeadlessWindow* window = nullptr;
  bool invalidateWhilePainting = false;
};
ProcedureLog procedureLog;

intptr_t Procedure(p::WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Logged before handling, so a message sent from inside the handling, such as the destroy during
  // a close, comes after its cause.
  procedureLog.messages.push_back({message, wParam, lParam});
  HeadlessWindow& window = *procedureLog.window;
  switch (message) {
    case p::kMsgPaint:
      window.BeginPaint();
      // Falls between BeginPaint and EndPaint, so the request has to outlive EndPaint to cause
      // another paint.
      if (procedureLog.invalidateWhilePainting) window.Invalidate();
      window.EndPaint();
      return 0;
    case p::kMsgClose:
      // The default handling destroys the window, which brings kMsgDestroy back into this
      // procedure before the call returns.
      return window.DefaultProcedure(message, wParam, lParam);
    case p::kMsgDestroy:
      // This is what makes a closed window end its loop, with 0 as the loop's result.
      window.PostQuit(0);
      return 0;
    default:
      return 0;
  }
}

std::vector<uint32_t> MessageIds() {
  std::vector<uint32_t> ids;
  for (const auto& m : procedureLog.messages) ids.push_back(m.message);
  return ids;
}

class HeadlessWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log outlives each test, so old messages and the painting flag are dropped here.
    procedureLog = ProcedureLog{};
    procedureLog.window = &window;
  }
  HeadlessWindow window;
};

TEST_F(HeadlessWindowTest, CreateSendsCreateThenGivesTheFocusAndLeavesAPaintPending) {
  EXPECT_FALSE(window.IsForeground());
  EXPECT_NE(window.Create("Korvane", Procedure), nullptr);
  // Both messages arrive during Create itself, while the paint is only marked as pending.
  EXPECT_EQ(MessageIds(), (std::vector<uint32_t>{p::kMsgCreate, p::kMsgSetFocus}));
  EXPECT_TRUE(window.IsForeground());
  EXPECT_TRUE(window.PaintPending());
  EXPECT_NE(window.GetDC(), nullptr);
}

TEST_F(HeadlessWindowTest, APendingPaintIsSentOnceWhenTheLoopTurnsIdle) {
  window.Create("Korvane", Procedure);
  procedureLog.messages.clear();
  EXPECT_TRUE(window.Idle());
  // With nothing left to paint, Idle still returns true: the result tells that the window lives,
  // not that it painted.
  EXPECT_TRUE(window.Idle());
  EXPECT_EQ(MessageIds(), (std::vector<uint32_t>{p::kMsgPaint}));
  window.Invalidate();
  // Two requests before an idle turn merge into one paint. The log was not cleared, so the list
  // below also holds the earlier paint.
  window.Invalidate();
  window.Idle();
  EXPECT_EQ(MessageIds(), (std::vector<uint32_t>{p::kMsgPaint, p::kMsgPaint}));
}

TEST_F(HeadlessWindowTest, APaintThatInvalidatesAgainIsPaintedAtTheNextIdleTurn) {
  window.Create("Korvane", Procedure);
  procedureLog.invalidateWhilePainting = true;
  procedureLog.messages.clear();
  // One turn sends one paint even though the procedure asks for another; painting until nothing is
  // pending would never finish here.
  window.Idle();
  EXPECT_TRUE(window.PaintPending());
  window.Idle();
  EXPECT_EQ(MessageIds(), (std::vector<uint32_t>{p::kMsgPaint, p::kMsgPaint}));
}

TEST_F(HeadlessWindowTest, FocusMessagesFollowTheForegroundState) {
  window.Create("Korvane", Procedure);
  procedureLog.messages.clear();
  window.LoseFocus();
  EXPECT_FALSE(window.IsForeground());
  window.GainFocus();
  EXPECT_TRUE(window.IsForeground());
  EXPECT_EQ(MessageIds(), (std::vector<uint32_t>{p::kMsgKillFocus, p::kMsgSetFocus}));
}

TEST_F(HeadlessWindowTest, PenMessagesCarryThePointAndTheKeyWord) {
  window.Create("Korvane", Procedure);
  procedureLog.messages.clear();
  // The point is packed with x in the low 16 bits and y in the high 16 bits.
  window.PenDown(239, 319);
  window.PenMove(10, 20);
  window.PenUp(11, 21);
  // The same call as two lines up, but with the pen lifted the key word is 0: the window remembers
  // whether the pen is down.
  window.PenMove(12, 22);
  const std::vector<Message> expected = {
      {p::kMsgLButtonDown, p::kKeyLButton, 239 | (319 << 16)},
      {p::kMsgMouseMove, p::kKeyLButton, 10 | (20 << 16)},
      {p::kMsgLButtonUp, 0, 11 | (21 << 16)},
      {p::kMsgMouseMove, 0, 12 | (22 << 16)},
  };
  EXPECT_EQ(procedureLog.messages, expected);
}

TEST_F(HeadlessWindowTest, CloseDestroysTheWindowAndNothingIsDeliveredAfterwards) {
  window.Create("Korvane", Procedure);
  // This paint is still pending when the window closes and must be dropped, not sent.
  window.Invalidate();
  procedureLog.messages.clear();
  window.Close();
  EXPECT_EQ(MessageIds(), (std::vector<uint32_t>{p::kMsgClose, p::kMsgDestroy}));
  EXPECT_TRUE(window.QuitPosted());
  EXPECT_TRUE(window.Ended());
  EXPECT_FALSE(window.IsForeground());
  EXPECT_FALSE(window.Idle());
  window.PenDown(1, 1);
  window.Close();
  // Still the close and the destroy alone: the pen press and the second Close added nothing.
  EXPECT_EQ(procedureLog.messages.size(), 2u);
}

TEST_F(HeadlessWindowTest, TheLoopRunsItsDriverAfterTheFirstPaintAndReturnsItsCode) {
  window.Create("Korvane", Procedure);
  procedureLog.messages.clear();
  window.SetMessageLoop([&] {
    // Checked when the driver runs, not when it is set: the paint left pending by Create has been
    // delivered by then.
    EXPECT_EQ(MessageIds(), (std::vector<uint32_t>{p::kMsgPaint}));
    return 7;
  });
  // The driver's own result comes back, with no quit posted.
  EXPECT_EQ(window.RunMessageLoop(), 7);
}

TEST_F(HeadlessWindowTest, WithoutADriverTheLoopClosesTheWindowAndReturnsTheQuitCode) {
  window.Create("Korvane", Procedure);
  // The 0 comes from the procedure: closing leads to kMsgDestroy, which posts quit code 0.
  EXPECT_EQ(window.RunMessageLoop(), 0);
  EXPECT_EQ(procedureLog.messages.back().message, p::kMsgDestroy);
}

TEST_F(HeadlessWindowTest, AQuitPostedBeforeTheLoopEndsItAtOnceWithoutAPaint) {
  window.Create("Korvane", Procedure);
  window.PostQuit(3);
  window.PostQuit(4);  // only the first quit counts
  procedureLog.messages.clear();
  window.SetMessageLoop([] { return 99; });
  // A result of 99 would mean that the driver ran. The empty log shows that the paint pending
  // since Create was not sent either.
  EXPECT_EQ(window.RunMessageLoop(), 3);
  EXPECT_TRUE(procedureLog.messages.empty());
}

TEST_F(HeadlessWindowTest, AMessageBoxGoesToStandardErrorAsCaptionAndText) {
  testing::internal::CaptureStderr();
  // No window has been created at this point, and the message box works without one.
  window.MessageBox("Wrong Display Format", "A 16-bit color display is required to play Korvane!");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Wrong Display Format: A 16-bit color display is required to play Korvane!\n");
}

}  // namespace
