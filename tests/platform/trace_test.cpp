// SPDX-License-Identifier: MIT
// The event trace: its lines, and nothing at all while no file is open.
#include "platform/trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/headless/headless_backend.h"
#include "platform/printable.h"
#include "support/temp_folder.h"

namespace {

namespace trace = platform::trace;

// Compares trace lines with their exact text, first as built by Line alone and then as written to
// a file by Event. The second test needs a backend to supply the tick count, and a file opened
// before the first event that should be kept; events before Open or after Close leave no line.
TEST(Trace, ALineIsOneFlatJsonObjectWithTheTickFirst) {
  EXPECT_EQ(trace::Line(45, "move", {{"mark", 1}, {"cell", 4}}),
            "{\"tick\":45,\"event\":\"move\",\"mark\":1,\"cell\":4}\n");
  EXPECT_EQ(trace::Line(4294967295u, "screen", {{"name", "game"}}),
            "{\"tick\":4294967295,\"event\":\"screen\",\"name\":\"game\"}\n");
  EXPECT_EQ(trace::Line(0, "round", {{"winner", 0}, {"scoreOne", -1}}),
            "{\"tick\":0,\"event\":\"round\",\"winner\":0,\"scoreOne\":-1}\n");
  EXPECT_EQ(trace::Line(1, "sound", {{"name", "a \"b\"\\c\n"}}),
            "{\"tick\":1,\"event\":\"sound\",\"name\":\"a \\\"b\\\"\\\\c\\u000a\"}\n");
}

TEST(Trace, EventsGoToTheOpenFileAtTheTickCountAndNowhereWithout) {
  // Without a file no platform is even asked for the time.
  ASSERT_FALSE(trace::Enabled());
  trace::Event("move", {{"mark", 1}});

  korvane_test::TempFolder folder;
  const std::string path = folder.Path("trace.jsonl");
  platform::headless::HeadlessOptions options;
  options.startTick = 777;
  platform::headless::HeadlessBackend backend(options);
  ASSERT_EQ(trace::Open(path), "");
  trace::Event("tune", {{"name", "intro"}});
  backend.Wait(23);
  trace::Event("unlock", {{"level", 2}});
  EXPECT_EQ(trace::Close(), "");
  trace::Event("move", {{"mark", 2}});  // after the close: nothing

  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "{\"tick\":777,\"event\":\"tune\",\"name\":\"intro\"}\n"
            "{\"tick\":800,\"event\":\"unlock\",\"level\":2}\n");
  // The path as the system spells it (with backslashes on Windows).
  EXPECT_EQ(trace::Open("/proc/no-such-folder/trace.jsonl"),
            "cannot write " + platform::PrintablePath("/proc/no-such-folder/trace.jsonl") +
                ": No such file or directory");
  EXPECT_FALSE(trace::Enabled());
}

}  // namespace
