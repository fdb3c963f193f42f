// SPDX-License-Identifier: MIT
// The folders of src/ depend downwards only: platform <- package <- {render, audio} <- game <-
// screens <- app: the rules know nothing of the screens that draw them. The online match stands on
// the rules (game <- online) and serves both the game and the relay (online <- {app, relay}). Within the platform, the
// shared roles and the virtual-time core see no backend and a backend sees no other; only a
// backend, and the program's entry, may include the library its backend is built on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::set<std::string> kBackends = {"headless", "sdl", "web", "win32"};

// The layer of a path under src/ ("game/match.cpp", "platform/sdl/sdl_window.h"): its first
// folder, or "platform/NAME" for a backend's folder.
std::string LayerOf(const std::string& path) {
  const size_t slash = path.find('/');
  if (slash == std::string::npos) return "";
  const std::string top = path.substr(0, slash);
  if (top == "platform") {
    const size_t next = path.find('/', slash + 1);
    if (next != std::string::npos) {
      const std::string sub = path.substr(slash + 1, next - slash - 1);
      if (kBackends.count(sub) != 0) return "platform/" + sub;
    }
  }
  return top;
}

// What each layer may include besides itself.
const std::map<std::string, std::set<std::string>>& Below() {
  static const std::map<std::string, std::set<std::string>> below = {
      {"platform", {}},
      {"platform/headless", {"platform"}},
      {"platform/sdl", {"platform"}},
      {"platform/web", {"platform"}},
      {"platform/win32", {"platform"}},
      {"package", {"platform"}},
      {"render", {"package", "platform"}},
      {"audio", {"package", "platform"}},
      {"game", {"render", "audio", "package", "platform"}},
      {"screens", {"game", "render", "audio", "package", "platform"}},
      {"online", {"game", "render", "audio", "package", "platform"}},
      {"relay", {"online", "game", "render", "audio", "package", "platform"}},
      {"app",
       {"online", "game", "screens", "render", "audio", "package", "platform", "platform/headless",
        "platform/sdl", "platform/web", "platform/win32"}},
  };
  return below;
}

bool MayInclude(const std::string& file, const std::string& included) {
  const std::string from = LayerOf(file);
  const std::string to = LayerOf(included);
  const auto rule = Below().find(from);
  if (rule == Below().end() || Below().count(to) == 0) return false;
  return from == to || rule->second.count(to) != 0;
}

// Headers of the libraries that only a backend is built on.
bool IsBackendLibrary(const std::string& header) {
  static const std::set<std::string> windows = {"windows.h", "mmsystem.h", "shlobj.h"};
  return header.rfind("SDL", 0) == 0 || header.rfind("emscripten", 0) == 0 ||
         windows.count(header) != 0;
}

bool MayIncludeBackendLibrary(const std::string& file) {
  const std::string layer = LayerOf(file);
  if (layer.rfind("platform/", 0) == 0) return true;
  const std::string name = fs::path(file).filename().string();
  return layer == "app" && name.size() >= 8 && name.compare(name.size() - 8, 8, "main.cpp") == 0;
}

// Includes the rule does not allow that are still to be mended, as "file -> included". Empty:
// the rule holds everywhere. An entry that is no longer needed fails the test too.
const std::set<std::string> kKnownExceptions = {};

struct Include {
  std::string file;  // under src/
  std::string header;
  bool quoted;
};

// The header an #include line names, and whether in quotes; false for any other line.
bool ParseInclude(const std::string& line, std::string* header, bool* quoted) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return false;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return false;
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return false;
  const size_t end = line.find(line[at] == '"' ? '"' : '>', at + 1);
  if (end == std::string::npos) return false;
  *quoted = line[at] == '"';
  *header = line.substr(at + 1, end - at - 1);
  return true;
}

std::vector<Include> IncludesUnderSrc() {
  const fs::path root = fs::path(KORVANE_SOURCE_DIR) / "src";
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = fs::relative(entry.path(), root).generic_string();
    std::ifstream in(entry.path());
    std::string text;
    std::string header;
    bool quoted = false;
    while (std::getline(in, text)) {
      if (ParseInclude(text, &header, &quoted)) found.push_back({file, header, quoted});
    }
  }
  return found;
}

TEST(Layering, NoIncludeUnderSrcRunsUpwardOrAcrossBackends) {
  const std::vector<Include> includes = IncludesUnderSrc();
  ASSERT_GT(includes.size(), 100u) << "src/ was not found under " << KORVANE_SOURCE_DIR;
  std::set<std::string> used;
  for (const Include& include : includes) {
    const std::string pair = include.file + " -> " + include.header;
    bool allowed = true;
    if (include.quoted) {
      allowed = MayInclude(include.file, include.header);
    } else if (IsBackendLibrary(include.header)) {
      allowed = MayIncludeBackendLibrary(include.file);
    }
    if (allowed) continue;
    if (kKnownExceptions.count(pair) != 0) {
      used.insert(pair);
    } else {
      ADD_FAILURE() << "src/" << pair << " is not allowed";
    }
  }
  for (const std::string& exception : kKnownExceptions) {
    EXPECT_EQ(used.count(exception), 1u) << exception << " is no longer needed: take it off";
  }
}

struct RuleCase {
  const char* file;
  const char* included;
  bool allowed;
};

class LayeringRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(LayeringRuleTest, TheRuleReadsFoldersAsLayers) {
  EXPECT_EQ(MayInclude(GetParam().file, GetParam().included), GetParam().allowed)
      << GetParam().file << " -> " << GetParam().included;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayeringRuleTest,
    ::testing::Values(
        RuleCase{"game/match.cpp", "screens/game_screen.h", false},
        RuleCase{"screens/scene_assets.cpp", "game/match_state.h", true},
        RuleCase{"game/match.cpp", "app/shell.h", false},
        RuleCase{"render/sprite.cpp", "package/package.h", true},
        RuleCase{"render/sprite.cpp", "audio/sound.h", false},
        RuleCase{"package/package.cpp", "render/sprite.h", false},
        RuleCase{"platform/trace.cpp", "package/package.h", false},
        RuleCase{"platform/virtual_time/loop_clock.h", "platform/sdl/sdl_window.h", false},
        RuleCase{"platform/sdl/sdl_backend.h", "platform/virtual_time/loop_clock.h", true},
        RuleCase{"platform/web/web_backend.cpp", "platform/sdl/sdl_window.h", false},
        RuleCase{"render/back_buffer.h", "platform/headless/headless_display.h", false},
        RuleCase{"app/headless_runner.cpp", "platform/headless/headless_backend.h", true},
        RuleCase{"game/match.cpp", "tools/pkg/check.h", false},
        RuleCase{"online/room_rules.cpp", "game/round_rules.h", true},
        RuleCase{"game/match.cpp", "online/protocol.h", false},
        RuleCase{"relay/relay_main.cpp", "online/protocol.h", true},
        RuleCase{"online/protocol.cpp", "relay/hub.h", false},
        RuleCase{"relay/hub.cpp", "app/shell.h", false},
        RuleCase{"app/shell.cpp", "relay/hub.h", false}));

struct LibraryCase {
  const char* file;
  bool allowed;
};

class BackendLibraryTest : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(BackendLibraryTest, OnlyBackendsAndTheEntrySeeTheirLibraries) {
  EXPECT_EQ(MayIncludeBackendLibrary(GetParam().file), GetParam().allowed) << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackendLibraryTest,
    ::testing::Values(LibraryCase{"platform/sdl/sdl_window.cpp", true},
                      LibraryCase{"platform/web/web_window.cpp", true},
                      LibraryCase{"app/main.cpp", true}, LibraryCase{"app/shell.cpp", false},
                      LibraryCase{"render/sprite.cpp", false},
                      LibraryCase{"platform/virtual_time/loop_clock.cpp", false}));

}  // namespace
