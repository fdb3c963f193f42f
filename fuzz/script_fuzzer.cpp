// SPDX-License-Identifier: MIT
// The headless script reader: parse the input; a script it accepts, written out again command
// by command, reads back as the same commands, and every coordinate lies in the frame, or for a
// move or a release one pixel beyond its edge.
#include <string>
#include <vector>

#include "app/game_keys.h"
#include "app/headless_script.h"
#include "fuzz_support.h"
#include "platform/display.h"
#include "platform/window.h"

namespace {

bool InRange(uint16_t value, uint16_t size, bool offPicture) {
  if (!offPicture) return value < size;
  return value <= size || value == platform::kBeforeFrame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<app::ScriptCommand> commands;
  std::string error;
  if (!app::ParseScript(text, &commands, &error)) {
    FUZZ_CHECK(error.rfind("script:", 0) == 0);
    return 0;
  }
  std::string again;
  int lastLine = 0;
  for (const app::ScriptCommand& c : commands) {
    const bool off = c.op == app::ScriptOp::kMove || c.op == app::ScriptOp::kUp;
    FUZZ_CHECK(InRange(c.x, platform::kFrameWidth, off) &&
               InRange(c.y, platform::kFrameHeight, off));
    FUZZ_CHECK(c.line > lastLine);
    FUZZ_CHECK(c.op != app::ScriptOp::kShot || c.name.find('/') == std::string::npos);
    FUZZ_CHECK(c.op != app::ScriptOp::kKey || app::IsGameKey(c.name));
    lastLine = c.line;
    again += app::FormatCommand(c) + "\n";
  }
  std::vector<app::ScriptCommand> reread;
  FUZZ_CHECK(app::ParseScript(again, &reread, &error));
  FUZZ_CHECK(reread.size() == commands.size());
  for (size_t i = 0; i < commands.size(); ++i) {
    FUZZ_CHECK(reread[i].op == commands[i].op && reread[i].ms == commands[i].ms);
    FUZZ_CHECK(reread[i].x == commands[i].x && reread[i].y == commands[i].y);
    FUZZ_CHECK(reread[i].name == commands[i].name);
  }
  return 0;
}
