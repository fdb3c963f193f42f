// SPDX-License-Identifier: MIT
#pragma once
// The windowed game on the backend the program is linked with (SDL, or Win32 on Windows): opens
// the window, plays until it closes and gives the program's exit status.
#include "app/command_line.h"

namespace app {

int RunWindowed(const CommandLine& commandLine);
// Whether the window answers to game controllers (the Win32 window does not yet).
extern const bool kWindowHasPads;

}  // namespace app
