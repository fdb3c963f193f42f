// SPDX-License-Identifier: MIT
#pragma once
// The program's entry and its only thread of control: the window procedure, the three timers,
// the one-time start-up and the close.
#include <cstdint>
#include <string>

#include "platform/window.h"

namespace app {

constexpr const char* kWindowClass = "Korvane";
constexpr const char* kWindowTitle = "Korvane";

intptr_t WindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                    intptr_t lParam);
// Hands the game its calls into the shell (start-up, close, the stored level); InitInstance
// does it first.
void InstallShellCalls();
// Nothing to register on this platform; the step stays so that the class is named.
void RegisterWindowClass(const char* className);
// False when another copy runs, the window or display cannot be had, or the display is not
// the 16-bit 240 x 320 screen the game is drawn for.
[[nodiscard]] bool InitInstance(int showCommand);
void FrameTimerProc(void* window, uint32_t message, uint32_t timerId, uint32_t time);
void LogoTimerProc(void* window, uint32_t message, uint32_t timerId, uint32_t time);
// Closes the program from anywhere: the close button, a fatal start-up or loading error.
void CloseApplication();
// After a fatal problem's message box: one line on standard error naming the file or entry and
// the reason (none when empty, for a backend that has said it already), and exit status 1.
void ReportFailure(const std::string& line);
// Run by NewMatch while the game is not yet running; false when it closed the program.
[[nodiscard]] bool RunStartUpBlock();
// 1 when pictures must be dithered: an older platform build with one of two memory layouts.
uint8_t ProbeLowColourDisplay(uint32_t buildNumber, int32_t yPitch);
// Makes the static audio objects, runs InitInstance and the message loop, destroys the audio
// objects, and returns the exit code: 1 after a fatal problem, 0 when another copy was raised.
// The platform backends must be installed before and removed after.
int GameEntry(int showCommand);
// GameEntry's two halves around the message loop, for a platform whose loop is not a call:
// the audio objects made and InitInstance run (false when it failed); then the audio objects
// destroyed and the package released, giving back the exit code.
[[nodiscard]] bool StartGame(int showCommand);
int EndGame(int exitCode);

}  // namespace app
