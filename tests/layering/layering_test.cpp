// SPDX-License-Identifier: MIT
// The folders of src/ depend downwards only: platform <- package <- {render, audio} <- game <-
// screens <- app: the rules know nothing of the screens that draw them. The online match stands
// on the rules (game <- online) and serves both the game and the relay (online <- {app, relay}).
// Within the platform, the shared roles and the virtual-time core see no backend and a backend
// sees no other; app/NAME, the program's side of a backend, sees only platform/NAME of the
// backends; only a backend's two folders include the library it is built on. The game's layers
// (game, screens, render, audio, package) reach the machine only through the platform: no system
// header, no system call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A backend as the build's manifest (cmake/backends.cmake) names it: its folders are
// platform/NAME and app/NAME, and only they may include the headers of its library.
struct Backend {
  std::set<std::string> headers;  // a name, or the start of names when it ends in '*'
};

// The rows "korvane_backend(NAME [SYSTEM folder...] [HEADERS header...])" of the manifest.
std::map<std::string, Backend> ReadBackends(std::istream& manifest) {
  std::map<std::string, Backend> backends;
  for (std::string line; std::getline(manifest, line);) {
    const std::string start = "korvane_backend(";
    if (line.rfind(start, 0) != 0) continue;
    std::istringstream words(line.substr(start.size(), line.find(')') - start.size()));
    std::string name, word, part;
    words >> name;
    Backend& backend = backends[name];
    while (words >> word) {
      if (word == "SYSTEM" || word == "HEADERS") {
        part = word;
      } else if (part == "HEADERS") {
        backend.headers.insert(word);
      }
    }
  }
  return backends;
}

const std::map<std::string, Backend>& Backends() {
  static const std::map<std::string, Backend> backends = [] {
    std::ifstream manifest(fs::path(KORVANE_SOURCE_DIR) / "cmake" / "backends.cmake");
    return ReadBackends(manifest);
  }();
  return backends;
}

// The layer of a path under src/ ("game/match.cpp", "platform/sdl/sdl_window.h"): its first
// folder, or "platform/NAME" and "app/NAME" for a backend's two folders.
std::string LayerOf(const std::string& path) {
  const size_t slash = path.find('/');
  if (slash == std::string::npos) return "";
  const std::string top = path.substr(0, slash);
  if (top == "platform" || top == "app") {
    const size_t next = path.find('/', slash + 1);
    if (next != std::string::npos) {
      const std::string sub = path.substr(slash + 1, next - slash - 1);
      if (Backends().count(sub) != 0) return top + "/" + sub;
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
      // Every program runs headless too, so the shared shell may use that backend.
      {"app",
       {"online", "game", "screens", "render", "audio", "package", "platform", "platform/headless"}},
      {"app/sdl", {"app", "online", "game", "screens", "render", "audio", "package", "platform",
                   "platform/headless", "platform/sdl"}},
      {"app/web", {"app", "online", "game", "screens", "render", "audio", "package", "platform",
                   "platform/headless", "platform/web"}},
      {"app/win32", {"app", "online", "game", "screens", "render", "audio", "package", "platform",
                     "platform/headless", "platform/win32"}},
  };
  return below;
}

bool MayInclude(const std::string& file, const std::string& included) {
  const std::string from = LayerOf(file);
  const std::string to = LayerOf(included);
  const auto rule = Below().find(from);
  // Both sides must be known layers, so "tools/pkg/check.h" is refused from anywhere. The first
  // test also has to come before the rule is used below, as an unknown folder leaves no row to
  // read.
  if (rule == Below().end() || Below().count(to) == 0) return false;
  return from == to || rule->second.count(to) != 0;
}

// The backend whose library a header belongs to, or "" for any other header. Windows' own
// headers are named without regard to case, as its file system names them.
std::string BackendOfLibrary(const std::string& header) {
  std::string lower = header;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [name, backend] : Backends()) {
    for (const std::string& named : backend.headers) {
      if (named.ends_with('*') ? header.rfind(named.substr(0, named.size() - 1), 0) == 0
                               : named == header || named == lower) {
        return name;
      }
    }
  }
  return "";
}

// A backend's library is seen by its own two folders only.
bool MayIncludeBackendLibrary(const std::string& file, const std::string& header) {
  const std::string backend = BackendOfLibrary(header);
  if (backend.empty()) return true;
  const std::string layer = LayerOf(file);
  return layer == "platform/" + backend || layer == "app/" + backend;
}

// The layers that reach the machine only through the platform.
const std::set<std::string> kGameLayers = {"game", "screens", "render", "audio", "package"};

// System headers the game's layers do without: files, processes, time, threads, the
// environment and the terminal are the platform's to give.
bool IsSystemHeader(const std::string& header) {
  static const std::set<std::string> headers = {
      "unistd.h", "fcntl.h",  "dirent.h",   "pwd.h",      "dlfcn.h",  "pthread.h", "signal.h",
      "csignal",  "poll.h",   "termios.h",  "spawn.h",    "chrono",   "thread",    "filesystem",
      "fstream",  "iostream", "ctime",      "time.h",     "random",   "cstdio",    "stdio.h",
      "stdlib.h", "future",   "mutex",      "shared_mutex", "condition_variable", "syslog.h"};
  return headers.count(header) != 0 || header.rfind("sys/", 0) == 0 ||
         header.rfind("linux/", 0) == 0 || !BackendOfLibrary(header).empty();
}

// Calls into the C library and the system that the platform wraps, as "name(" with at most a
// "::" or "std::" before it (so a member's close() or a button called `close` is not one).
const std::regex& SystemCall() {
  static const std::regex call(
      "(?:^|[^A-Za-z0-9_.>:])(?:::|std::)?(fopen|freopen|fdopen|fread|fwrite|fseek|ftell|fclose|"
      "fflush|printf|fprintf|puts|fputs|getenv|setenv|putenv|exit|_exit|quick_exit|abort|system|"
      "popen|open|openat|close|read|write|pread|pwrite|lseek|unlink|remove|rename|mkdir|rmdir|"
      "stat|fstat|lstat|access|time|clock|clock_gettime|gettimeofday|sleep|usleep|nanosleep|"
      "signal|raise|kill|fork|execv|execvp|execl|rand|srand|malloc|free)\\s*\\(");
  return call;
}

// Standard names that are the platform's too: its clock, its files, its threads and streams.
const std::regex& SystemName() {
  static const std::regex name(
      "std::(chrono|this_thread|thread|filesystem|random_device|cout|cerr|clog|ifstream|"
      "ofstream|fstream|FILE)\\b");
  return name;
}

// Includes the rule does not allow that are still to be mended, as "file -> included". Empty:
// the rule holds everywhere. An entry that is no longer needed fails the test too.
const std::set<std::string> kKnownExceptions = {};

// The game's layers' uses of the system that stay, as "file: what" with the reason. An entry
// that is no longer needed fails the test, so the list only shrinks.
const std::map<std::string, std::string>& SystemExceptions() {
  static const std::map<std::string, std::string> exceptions = {
      {"package/package.h: <cstdio>",
       "the open package holds its stdio stream, on the descriptor the platform opened"},
      {"package/package.h: std::FILE", "the open package holds its stdio stream"},
      {"package/package.h: fclose(", "the stream's owner closes it"},
      {"package/package.cpp: <unistd.h>",
       "close() of the platform's descriptor when no stream can be made of it"},
      {"package/package.cpp: close(", "the descriptor the platform opened, when fdopen fails"},
      {"package/package.cpp: fdopen(",
       "the entries are read through one buffered stream on the platform's descriptor"},
      {"package/package.cpp: fread(", "the entries and the directory are read from the stream"},
      {"package/package.cpp: std::FILE", "the directory is read from the package's stream"},
      {"package/package_path.cpp: <filesystem>",
       "the package is looked for beside the program with path arithmetic and a file test"},
      {"package/package_path.cpp: std::filesystem",
       "the package is looked for beside the program with path arithmetic and a file test"},
  };
  return exceptions;
}

// One include as it is written in the source. The quotes decide which rule judges it: the layers
// for a quoted header, the backend libraries for one in angle brackets.
struct Include {
  std::string file;  // under src/
  std::string header;
  bool quoted;
};

// The header an #include line names, and whether in quotes; false for any other line.
bool ParseInclude(const std::string& line, std::string* header, bool* quoted) {
  // Spaces and tabs may stand before the '#', after it and after the word. Each line is judged
  // alone, so includes in every branch of an #if are found, whichever branch a build takes.
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return false;
  at = line.find_first_not_of(" \t", at + 1);
  // Only the 7 letters are compared here. "#include_next" gets past this test but fails the one
  // below, since an underscore follows where a quote or bracket must stand.
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return false;
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return false;
  // The closing mark must match the opening one. In #include "a.h" the quotes are at 9 and 13, so
  // the header is the 3 characters from 10 on. The outputs are written only once this is found.
  const size_t end = line.find(line[at] == '"' ? '"' : '>', at + 1);
  if (end == std::string::npos) return false;
  *quoted = line[at] == '"';
  *header = line.substr(at + 1, end - at - 1);
  return true;
}

// Every kind of source the build compiles, C and Objective-C++ included.
bool IsSource(const fs::path& path) {
  static const std::set<std::string> kinds = {".h", ".hpp", ".c", ".cc", ".cpp", ".mm", ".m",
                                              ".inc"};
  return kinds.count(path.extension().string()) != 0;
}

struct Source {
  std::string file;  // under src/
  std::string text;
};

std::vector<Source> SourcesUnderSrc() {
  const fs::path root = fs::path(KORVANE_SOURCE_DIR) / "src";
  std::vector<Source> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
    std::ifstream in(entry.path());
    std::ostringstream text;
    text << in.rdbuf();
    found.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
  }
  return found;
}

std::vector<Include> IncludesOf(const Source& source) {
  std::vector<Include> found;
  std::istringstream in(source.text);
  std::string header;
  bool quoted = false;
  for (std::string line; std::getline(in, line);) {
    if (ParseInclude(line, &header, &quoted)) found.push_back({source.file, header, quoted});
  }
  return found;
}

std::vector<Include> IncludesUnderSrc() {
  std::vector<Include> found;
  for (const Source& source : SourcesUnderSrc()) {
    const std::vector<Include> of = IncludesOf(source);
    found.insert(found.end(), of.begin(), of.end());
  }
  return found;
}

// The code of a source with its comments, strings and character literals blanked out (lines
// kept), so that words in them are not taken for calls.
std::string CodeOnly(const std::string& text) {
  std::string code = text;
  enum { kCode, kLine, kBlock, kString, kChar } state = kCode;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    const char next = i + 1 < code.size() ? code[i + 1] : '\0';
    switch (state) {
      case kCode:
        if (c == '/' && next == '/') state = kLine;
        else if (c == '/' && next == '*') state = kBlock;
        else if (c == '"') state = kString;
        else if (c == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(code[i - 1]))))
          state = kChar;  // not a digit separator (0x3D70'F0F1)
        else continue;
        break;
      case kLine:
        if (c == '\n') state = kCode;
        break;
      case kBlock:
        if (c == '*' && next == '/') {
          code[i] = code[i + 1] = ' ';
          ++i;
          state = kCode;
          continue;
        }
        break;
      case kString:
      case kChar:
        if (c == '\\') {
          code[i] = ' ';
          if (i + 1 < code.size() && code[i + 1] != '\n') code[++i] = ' ';
          continue;
        }
        if (c == (state == kString ? '"' : '\'')) state = kCode;
        break;
    }
    if (code[i] != '\n') code[i] = ' ';
  }
  return code;
}

// What of the system a source of a game layer uses: its system headers as "<name>", its calls
// as "name(" and its standard system names as "std::name".
std::set<std::string> SystemUses(const Source& source) {
  std::set<std::string> uses;
  for (const Include& include : IncludesOf(source)) {
    if (!include.quoted && IsSystemHeader(include.header)) uses.insert("<" + include.header + ">");
  }
  const std::string code = CodeOnly(source.text);
  for (std::sregex_iterator at(code.begin(), code.end(), SystemCall()), end; at != end; ++at) {
    uses.insert((*at)[1].str() + "(");
  }
  for (std::sregex_iterator at(code.begin(), code.end(), SystemName()), end; at != end; ++at) {
    uses.insert("std::" + (*at)[1].str());
  }
  return uses;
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
    } else {
      allowed = MayIncludeBackendLibrary(include.file, include.header);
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

TEST(Layering, TheBuildsManifestNamesEveryBackendFolder) {
  ASSERT_GE(Backends().size(), 4u) << "cmake/backends.cmake was not read";
  const fs::path platform = fs::path(KORVANE_SOURCE_DIR) / "src" / "platform";
  for (const auto& [name, backend] : Backends()) {
    EXPECT_TRUE(fs::is_directory(platform / name)) << "src/platform/" << name;
  }
  // A backend's folder that the manifest leaves out would be a shared layer the rule misreads.
  for (const char* folder : {"headless", "sdl", "web", "win32"}) {
    EXPECT_EQ(Backends().count(folder), 1u) << folder;
  }
}

TEST(Layering, AManifestRowNamesTheBackendAndItsHeaders) {
  std::istringstream manifest(
      "# korvane_backend(commented)\n"
      "function(korvane_backend name)\n"
      "korvane_backend(kms SYSTEM platform/posix platform/linux HEADERS drm* gbm.h)\n"
      "korvane_backend(null)\n");
  const std::map<std::string, Backend> backends = ReadBackends(manifest);
  ASSERT_EQ(backends.size(), 2u);
  EXPECT_EQ(backends.at("kms").headers, (std::set<std::string>{"drm*", "gbm.h"}));
  EXPECT_TRUE(backends.at("null").headers.empty());
}

TEST(Layering, TheGameLayersReachTheMachineOnlyThroughThePlatform) {
  const std::vector<Source> sources = SourcesUnderSrc();
  std::set<std::string> used;
  for (const Source& source : sources) {
    if (kGameLayers.count(LayerOf(source.file)) == 0) continue;
    for (const std::string& use : SystemUses(source)) {
      const std::string entry = source.file + ": " + use;
      if (SystemExceptions().count(entry) != 0) {
        used.insert(entry);
      } else {
        ADD_FAILURE() << "src/" << entry << " is the platform's: reach it through a platform "
                      << "header, or name it with its reason among the exceptions";
      }
    }
  }
  for (const auto& [entry, reason] : SystemExceptions()) {
    EXPECT_EQ(used.count(entry), 1u) << entry << " (" << reason << ") is no longer needed";
  }
}

struct UseCase {
  const char* text;
  std::set<std::string> uses;
};

class SystemUseTest : public ::testing::TestWithParam<UseCase> {};

TEST_P(SystemUseTest, CallsAndHeadersAreFoundInCodeOnly) {
  EXPECT_EQ(SystemUses({"game/x.cpp", GetParam().text}), GetParam().uses) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemUseTest,
    ::testing::Values(
        UseCase{"#include <unistd.h>\nint f() { return ::close(3); }\n",
                {"<unistd.h>", "close("}},
        UseCase{"#include <sys/stat.h>\n", {"<sys/stat.h>"}},
        UseCase{"#include <SDL.h>\n", {"<SDL.h>"}},
        UseCase{"const char* h = std::getenv(\"HOME\");", {"getenv("}},
        UseCase{"auto t = std::chrono::steady_clock::now();", {"std::chrono"}},
        UseCase{"if (bad) exit (1);", {"exit("}},
        UseCase{"FILE* f = fopen(name, \"r\");", {"fopen("}},
        // Members, other namespaces, declarations of names and words in text are no calls.
        UseCase{"button->close(); request.read = Read; Button* close = nullptr;", {}},
        UseCase{"platform::open(x); game::time(y);", {}},
        UseCase{"// exit(1) when std::chrono says so\n/* fopen( */ x = 1;", {}},
        UseCase{"say(\"cannot open( the file: exit(\"); char c = '(';", {}},
        UseCase{"#include <cstdint>\n#include <atomic>\nconst float k = 0x3D70'F0F1u;", {}}));

// The paths are only text to the rule, so a case need not name a file that exists.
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
        RuleCase{"app/shell.cpp", "platform/sdl/sdl_window.h", false},
        RuleCase{"app/shell.cpp", "app/sdl/run_windowed.h", false},
        RuleCase{"app/sdl/run_windowed_sdl.cpp", "platform/sdl/sdl_backend.h", true},
        RuleCase{"app/sdl/run_windowed_sdl.cpp", "platform/win32/win32_backend.h", false},
        RuleCase{"app/sdl/run_windowed_sdl.cpp", "app/win32/anything.h", false},
        RuleCase{"app/web/web_main.cpp", "app/shell.h", true},
        RuleCase{"app/win32/run_windowed_win32.cpp", "platform/headless/headless_backend.h", true},
        RuleCase{"game/match.cpp", "tools/pkg/check.h", false},
        RuleCase{"online/room_rules.cpp", "game/round_rules.h", true},
        RuleCase{"game/match.cpp", "online/protocol.h", false},
        RuleCase{"relay/relay_main.cpp", "online/protocol.h", true},
        RuleCase{"online/protocol.cpp", "relay/hub.h", false},
        RuleCase{"relay/hub.cpp", "app/shell.h", false},
        RuleCase{"app/shell.cpp", "relay/hub.h", false},
        RuleCase{"app/online/headless_online.cpp", "online/client_session.h", true}));

struct LibraryCase {
  const char* file;
  const char* header;
  bool allowed;
};

class BackendLibraryTest : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(BackendLibraryTest, OnlyABackendsTwoFoldersSeeItsLibrary) {
  EXPECT_EQ(MayIncludeBackendLibrary(GetParam().file, GetParam().header), GetParam().allowed)
      << GetParam().file << " -> " << GetParam().header;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackendLibraryTest,
    ::testing::Values(LibraryCase{"platform/sdl/sdl_window.cpp", "SDL.h", true},
                      LibraryCase{"app/sdl/run_windowed_sdl.cpp", "SDL.h", true},
                      LibraryCase{"platform/web/web_window.cpp", "emscripten.h", true},
                      LibraryCase{"app/web/web_main.cpp", "emscripten/html5.h", true},
                      LibraryCase{"platform/win32/win32_window.cpp", "Windows.h", true},
                      LibraryCase{"platform/web/web_window.cpp", "SDL.h", false},
                      LibraryCase{"app/sdl/run_windowed_sdl.cpp", "windows.h", false},
                      LibraryCase{"app/entry/main.cpp", "SDL.h", false},
                      LibraryCase{"app/shell.cpp", "SDL.h", false},
                      LibraryCase{"render/sprite.cpp", "emscripten.h", false},
                      LibraryCase{"platform/virtual_time/loop_clock.cpp", "SDL.h", false},
                      LibraryCase{"render/sprite.cpp", "cstdint", true}));

}  // namespace
