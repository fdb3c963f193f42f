// SPDX-License-Identifier: MIT
// Keeps a library target valid while its folder has no sources yet.
