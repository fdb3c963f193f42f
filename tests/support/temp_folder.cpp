// SPDX-License-Identifier: MIT
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace korvane_test {

// Makes a folder with mkdtemp, which fills in the X's of the pattern in place, and removes it on
// destruction; after a failure path_ stays empty and nothing is removed.
TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << pattern << ": cannot make a temporary folder";
    return;
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace korvane_test
