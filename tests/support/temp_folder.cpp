// SPDX-License-Identifier: MIT
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace korvane_test {

// A new name each time until one is free: create_directory makes only a folder that was not
// there, so two tests (or two copies of a suite) never share one.
TempFolder::TempFolder() {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) {
    ADD_FAILURE() << "the temporary folder: " << error.message();
    return;
  }
  std::random_device seed;
  std::mt19937_64 names(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "korvane-test-%012llx",
                  static_cast<unsigned long long>(names() & 0xFFFFFFFFFFFFull));
    const fs::path folder = base / name;
    if (fs::create_directory(folder, error)) {
      // Only its owner reaches into it, as a folder from mkdtemp.
      fs::permissions(folder, fs::perms::owner_all, error);
      path_ = folder.string();
      return;
    }
    if (error) break;
  }
  ADD_FAILURE() << (base / "korvane-test-*").string()
                << ": cannot make a temporary folder: " << error.message();
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace korvane_test
