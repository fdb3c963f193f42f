// SPDX-License-Identifier: MIT
#pragma once
// The commit the program was built from, for `korvane -V`: " (commit 0123456789ab)" (", with
// changes" when the checkout's files differed from it), or "" for a build of no checkout. Its
// definition is written at build time (cmake/build_commit.cmake).
namespace app {

extern const char* const kBuildCommit;

}  // namespace app
