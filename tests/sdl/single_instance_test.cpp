// SPDX-License-Identifier: MIT
#include "platform/sdl/single_instance.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using platform::sdl::SingleInstance;

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old != nullptr) oldRuntime = old;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  }
  void TearDown() override {
    if (oldRuntime.empty()) {
      unsetenv("XDG_RUNTIME_DIR");
    } else {
      setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
    }
  }
  korvane_test::TempFolder temp;
  const std::string folder = temp.Path();
  std::string oldRuntime;
};

TEST_F(SingleInstanceTest, ALaterCopyFindsTheFirstAndAsksItToComeToTheFront) {
  auto first = std::make_unique<SingleInstance>();
  EXPECT_FALSE(first->AnotherCopyRuns());
  EXPECT_FALSE(first->TakeRaiseRequest());
  SingleInstance second;
  EXPECT_TRUE(second.AnotherCopyRuns());
  EXPECT_TRUE(first->TakeRaiseRequest());
  EXPECT_FALSE(first->TakeRaiseRequest());
  first.reset();
  // The first copy has gone, so the next start is the only copy.
  SingleInstance third;
  EXPECT_FALSE(third.AnotherCopyRuns());
}

TEST_F(SingleInstanceTest, AFolderOthersCanWriteToIsNotTrustedAndTheCheckIsSkipped) {
  chmod(folder.c_str(), 0777);
  SingleInstance first, second;
  EXPECT_FALSE(first.AnotherCopyRuns());
  EXPECT_FALSE(second.AnotherCopyRuns());
  EXPECT_FALSE(std::filesystem::exists(folder + "/korvane.lock"));
}

}  // namespace
