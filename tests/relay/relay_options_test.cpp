// SPDX-License-Identifier: MIT
// korvane-relay's command line, and the page's files that --web serves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "relay/options.h"
#include "relay/web_files.h"
#include "support/temp_folder.h"

namespace {

// Checks how the relay's command line is read and which request paths lead to files of the page's
// folder, calling ParseOptions and FindWebFile directly without starting a process. ParseOptions
// gives no value for a wrong line and puts the reason into error. FindWebFile gives a file's
// content and type, or no value for a path it doesn't serve.
TEST(RelayOptions, TheListenAddressRedisAndLimitsAreRead) {
  std::string error;
  const auto options = relay::ParseOptions(
      {"--listen", "[::1]:0", "--redis", "unix:///run/redis.sock", "--grace-ms", "1500",
       "--allow-origin", "https://a.example", "--allow-origin", "https://b.example",
       "--messages-per-second", "4"},
      &error);
  ASSERT_TRUE(options.has_value()) << error;
  // The brackets that part an IPv6 address from its port are dropped: [::1]:0 gives ::1 and 0.
  EXPECT_EQ(options->address, "::1");
  EXPECT_EQ(options->port, 0);
  EXPECT_EQ(options->redis, "unix:///run/redis.sock");
  EXPECT_EQ(options->limits.graceMs, 1500);
  EXPECT_EQ(options->allowOrigins.size(), 2u);
  EXPECT_EQ(options->limits.messagesPerSecond, 4);
  // No option here sets the burst. It follows from the rate, 4 messages per second giving 8.
  EXPECT_EQ(options->limits.messageBurst, 8);
}

struct BadLine {
  std::vector<std::string> args;
  const char* says;
};

TEST(RelayOptions, AWrongLineSaysWhatIsWrong) {
  // Each text in says is just a part of the expected message. 70000 is above the highest port,
  // 65535, and a certificate given without its key is refused too.
  const BadLine cases[] = {
      {{"--listen", "8480"}, "give ADDRESS:PORT"},
      {{"--listen", "127.0.0.1:70000"}, "give ADDRESS:PORT"},
      {{"--redis", "localhost"}, "redis://HOST:PORT"},
      {{"--grace-ms", "soon"}, "--grace-ms soon"},
      {{"--grace-ms", "0"}, "at least 1"},
      {{"--grace-ms"}, "needs a value"},
      {{"--colour", "red"}, "unknown option --colour"},
      {{"serve"}, "unknown argument serve"},
      {{"--tls-cert", "c.pem"}, "go together"},
  };
  for (const BadLine& c : cases) {
    std::string error;
    EXPECT_FALSE(relay::ParseOptions(c.args, &error).has_value()) << c.args[0];
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(RelayWebFiles, ThePagesFilesAndNothingOutsideTheirFolder) {
  korvane_test::TempFolder folder;
  std::filesystem::create_directories(folder.Path("site/assets"));
  std::ofstream(folder.Path("site/index.html")) << "<!doctype html>";
  std::ofstream(folder.Path("site/assets/korvane.wasm")) << "wasm";
  std::ofstream(folder.Path("site/.hidden")) << "secret";
  std::ofstream(folder.Path("outside.txt")) << "secret";
  const std::string site = folder.Path("site");
  const auto index = relay::FindWebFile(site, "/");
  ASSERT_TRUE(index.has_value());
  EXPECT_EQ(index->content, "<!doctype html>");
  EXPECT_EQ(index->type, "text/html; charset=utf-8");
  const auto wasm = relay::FindWebFile(site, "/assets/korvane.wasm");
  ASSERT_TRUE(wasm.has_value());
  EXPECT_EQ(wasm->type, "application/wasm");
  // outside.txt and .hidden both exist, so a path that got through would find a real file. The
  // last ones are a path without its leading slash, a missing file and a folder.
  for (const char* path : {"/../outside.txt", "/assets/../../outside.txt", "/.hidden",
                           "/%2e%2e/outside.txt", "/assets\\..\\..\\outside.txt", "assets",
                           "/missing.html", "/assets"}) {
    EXPECT_FALSE(relay::FindWebFile(site, path).has_value()) << path;
  }
  EXPECT_FALSE(relay::FindWebFile("", "/").has_value());
}

}  // namespace
