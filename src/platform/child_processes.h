// SPDX-License-Identifier: MIT
#pragma once
// The program's child processes, ended on a stop signal: the system's own list of them
// (linux/child_processes.cpp), where the system keeps one.

namespace platform {

// Ends every child of the main thread and waits until each has. Only async-signal-safe calls
// (open, read, kill, waitpid), so that a signal handler may call it.
void EndChildren();

}  // namespace platform
