// SPDX-License-Identifier: MIT
#include "platform/sdl/single_instance.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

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
  EXPECT_EQ(first->Problem(), "");
  SingleInstance second;
  EXPECT_TRUE(second.AnotherCopyRuns());
  EXPECT_TRUE(second.Raised());
  EXPECT_TRUE(first->TakeRaiseRequest());
  EXPECT_FALSE(first->TakeRaiseRequest());
  first.reset();
  // The first copy has gone, so the next start is the only copy.
  SingleInstance third;
  EXPECT_FALSE(third.AnotherCopyRuns());
}

// The window's loop sleeps until a request comes: the watcher wakes it once a request waits,
// and again only for the next request after it was taken.
TEST_F(SingleInstanceTest, TheWatcherWakesOnceForEachRequestAndNeverWithoutOne) {
  SingleInstance first;
  ASSERT_FALSE(first.AnotherCopyRuns());
  std::mutex mutex;
  std::condition_variable woken;
  int wakes = 0;
  ASSERT_TRUE(first.WakeOnRequest([&] {
    std::lock_guard lock(mutex);
    ++wakes;
    woken.notify_all();
  }));
  const auto wakesReach = [&](int count, std::chrono::milliseconds within) {
    std::unique_lock lock(mutex);
    return woken.wait_for(lock, within, [&] { return wakes >= count; });
  };
  EXPECT_FALSE(wakesReach(1, std::chrono::milliseconds(100))) << "woken with no request";
  EXPECT_FALSE(first.RequestWaiting());

  for (int request = 1; request <= 2; ++request) {
    SingleInstance later;
    EXPECT_TRUE(later.AnotherCopyRuns());
    ASSERT_TRUE(wakesReach(request, std::chrono::seconds(10)));
    EXPECT_TRUE(first.RequestWaiting());
    EXPECT_FALSE(wakesReach(request + 1, std::chrono::milliseconds(50))) << "woken twice";
    EXPECT_TRUE(first.TakeRaiseRequest());
    EXPECT_FALSE(first.RequestWaiting());
  }
}

TEST_F(SingleInstanceTest, AFolderOthersCanWriteToIsNotTrustedAndTheCheckIsSkipped) {
  chmod(folder.c_str(), 0777);
  SingleInstance first, second;
  EXPECT_FALSE(first.AnotherCopyRuns());
  EXPECT_FALSE(second.AnotherCopyRuns());
  EXPECT_FALSE(std::filesystem::exists(folder + "/korvane.lock"));
}

// What stands in the way of the lock or the socket is said in one line naming it; a folder
// that is not this user's own with mode 0700 is never used.
TEST_F(SingleInstanceTest, WhatKeepsTheLockOrTheSocketFromUseIsSaid) {
  const struct {
    const char* what;
    std::function<void(const std::string& folder)> spoil;
    std::string problem;  // after the folder's path
    bool locks;           // the lock is still taken, only the socket failed
  } cases[] = {
      {"a folder others can read", [](const std::string& f) { chmod(f.c_str(), 0755); },
       ": open to other users (not mode 0700); running without the one-copy check", false},
      {"a folder others can write to", [](const std::string& f) { chmod(f.c_str(), 0733); },
       ": open to other users (not mode 0700); running without the one-copy check", false},
      // Only root can give a folder away; for anyone else the case is the one before.
      {"another user's folder",
       [](const std::string& f) {
         if (chown(f.c_str(), getuid() + 1, getgid()) != 0) chmod(f.c_str(), 0733);
       },
       geteuid() == 0 ? ": belongs to another user; running without the one-copy check"
                      : ": open to other users (not mode 0700); running without the one-copy check",
       false},
      {"a folder for the lock",
       [](const std::string& f) { std::filesystem::create_directory(f + "/korvane.lock"); },
       "/korvane.lock: Is a directory; running without the one-copy check", false},
      {"a folder for the socket",
       [](const std::string& f) {
         std::filesystem::create_directories(f + "/korvane.sock/inside");
       },
       "/korvane.sock: cannot listen: Address already in use; a later start will not bring "
       "this window to the front",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    c.spoil(folder);
    SingleInstance first, second;
    EXPECT_FALSE(first.AnotherCopyRuns());
    EXPECT_EQ(first.Problem(), folder + c.problem);
    EXPECT_EQ(second.AnotherCopyRuns(), c.locks);
    EXPECT_FALSE(second.Raised());
    if (!c.locks) {
      EXPECT_FALSE(std::filesystem::is_regular_file(folder + "/korvane.lock")) << "nothing made";
    }
  }
}

}  // namespace
