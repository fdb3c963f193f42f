// SPDX-License-Identifier: MIT
// The installed game: the layout of an installation, the game finding its package in the data
// folder, the desktop entry, the metainfo, the icons and the man pages, and the Debian package
// that `make deb` made (named by KORVANE_DEB).
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "support/run_korvane.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Drives the built and packaged game through shell commands and judges it by exit status, printed
// text and the files left behind. Two tests install the build tree with cmake under the fixture's
// temporary folder, and another unpacks a .deb there with dpkg-deb. RunInstalled then proves a
// copy works by starting it with a short script and parsing the state line it prints. The manual
// test installs nothing: it holds the page in the source tree against the program's own --help.
struct Output {
  // Stays -1 when the pipe cannot be opened or the command does not exit normally, so a comparison
  // with 0 fails in those cases too.
  int status = -1;
  std::string text;  // standard output and error together
};

// Runs a shell command line; its exit status and what it printed.
Output Shell(const std::string& command) {
  Output output;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  // The bytes carry no terminator, so each append takes the count from fread. Reading on until it
  // returns 0 drains the pipe before pclose waits for the command.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.text.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, not an exit code: the code must be unpacked with WEXITSTATUS, and
  // a command killed by a signal has none.
  output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

bool OnPath(const std::string& program) {
  // Shell adds its 2>&1 after this >/dev/null, so both streams are discarded and only the exit
  // status answers.
  return Shell("command -v " + program + " >/dev/null").status == 0;
}

// Single quotes keep spaces and dollar signs literal for the shell. The text itself must hold no
// single quote, which would end the quoting early.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `cmake --install` of this build into prefix (under DESTDIR when dest is given). Every install
// writes the build folder's install_manifest.txt and install_record.txt, so the tests take turns
// and each moves those of its own install into manifestDir.
Output Install(const std::string& prefix, const std::string& manifestDir,
               const std::string& dest = "") {
  const std::string build = Quoted(KORVANE_BUILD_DIR);
  const std::string env = dest.empty() ? "" : "DESTDIR=" + Quoted(dest) + " ";
  fs::create_directories(manifestDir);
  return Shell(env + "flock " + build + "/install.lock sh -c " +
               Quoted("cmake --install \"$1\" --prefix \"$2\" >/dev/null && "
                      "mv \"$1/install_manifest.txt\" \"$1/install_record.txt\" \"$3\"") +
               " sh " + build + " " + Quoted(prefix) + " " + Quoted(manifestDir));
}

// make as a user types it: with nothing of the flags of a make the tests run under (dh_auto_test
// runs them from `make -jN test`), whose jobserver a make started by a test cannot reach.
const std::string kMake = "env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s ";

// `make uninstall` for the install whose manifest is in build.
std::string Uninstall(const std::string& build) {
  return kMake + "-C " + Quoted(KORVANE_SOURCE_DIR) + " uninstall BUILD=" + Quoted(build);
}

class DesktopInstall : public ::testing::Test {
 protected:
  korvane_test::TempFolder temp;
  // Initialised from temp, which therefore has to stay declared above it.
  const std::string root = temp.Path();
};

// The state line of the game at path, run headless until its selection screen shows.
korvane_test::StateLine RunInstalled(const std::string& game, const std::string& root) {
  // The unnamed stream is destroyed at the end of the statement, so the script is flushed and
  // closed before the game reads it.
  std::ofstream(root + "/script.txt") << "wait 8000\nstate\n";
  const Output run = Shell(Quoted(game) + " --headless --settings " + Quoted(root + "/settings") +
                           " --script " + Quoted(root + "/script.txt"));
  korvane_test::StateLine state;
  EXPECT_EQ(run.status, 0) << run.text;
  // Only the first line is parsed, since anything on standard error lands in the same text. A
  // fatal ASSERT cannot be used in a function that returns a value, so after a failure the caller
  // still gets a state.
  EXPECT_TRUE(korvane_test::ParseStateLine(run.text.substr(0, run.text.find('\n')), &state))
      << run.text;
  return state;
}

TEST_F(DesktopInstall, TheInstalledGameFindsItsPackageInTheDataFolder) {
  const std::string prefix = root + "/prefix";
  const Output install = Install(prefix, root + "/build");
  ASSERT_EQ(install.status, 0) << install.text;

  // The folders this build was configured with (bin and share/korvane unless told otherwise).
  const std::string games = prefix + "/" + KORVANE_INSTALL_GAMEDIR;
  const std::string data = prefix + "/" + KORVANE_INSTALL_DATADIR + "/Data.pkg";
  EXPECT_TRUE(fs::is_regular_file(games + "/korvane"));
  EXPECT_TRUE(fs::is_regular_file(data));
  EXPECT_FALSE(fs::exists(games + "/Data.pkg"));
  for (const char* doc : {"LICENSE", "README.md", "CHANGELOG.md"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix + "/share/doc/korvane/" + doc)) << doc;
  }

  // Installed elsewhere than the build was configured for: the data folder is found from the
  // program's own.
  const korvane_test::StateLine state = RunInstalled(games + "/korvane", root);
  EXPECT_EQ(state.Int("assetsLoaded"), 1);
  EXPECT_EQ(state.Int("running"), 1);

  const std::string tools = prefix + "/" + KORVANE_INSTALL_TOOLDIR;
  const Output list = Shell(Quoted(tools + "/korvane-pkg") + " list " + Quoted(data));
  EXPECT_EQ(list.status, 0) << list.text;
  EXPECT_NE(list.text.find("BANANA.WAV\t"), std::string::npos);
}

TEST_F(DesktopInstall, TheDesktopFindsAnEntryIconsAtEverySizeAndTwoManPages) {
  const std::string prefix = root + "/prefix";
  ASSERT_EQ(Install(prefix, root + "/build").status, 0);
  const std::string entry = "\n" + ReadFile(prefix + "/share/applications/korvane.desktop");
  // Not a system prefix, so the menu names the program by its full path.
  const std::string exec = "Exec=" + prefix + "/" + KORVANE_INSTALL_GAMEDIR + "/korvane %u";
  for (const std::string line :
       {"[Desktop Entry]", "Type=Application", "Name=Korvane", exec.c_str(), "Icon=korvane",
        "Categories=Game;BoardGame;", "StartupWMClass=Korvane"}) {
    EXPECT_NE(entry.find(std::string("\n") + line + "\n"), std::string::npos) << line << " in\n"
                                                                              << entry;
  }

  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string n = std::to_string(size);
    const std::string icon = prefix + "/share/icons/hicolor/" + n + "x" + n + "/apps/korvane.png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, icon.c_str()), 0) << icon;
    EXPECT_EQ(image.width, static_cast<png_uint_32>(size)) << icon;
    EXPECT_EQ(image.height, static_cast<png_uint_32>(size)) << icon;
    png_image_free(&image);
  }

  EXPECT_TRUE(fs::is_regular_file(prefix + "/share/metainfo/org.korvane.korvane.metainfo.xml"));

  const std::string pages[] = {prefix + "/share/man/man6/korvane.6",
                               prefix + "/share/man/man1/korvane-pkg.1"};
  for (const std::string& page : pages) ASSERT_TRUE(fs::is_regular_file(page)) << page;
  if (!OnPath("man")) GTEST_SKIP() << "man is not installed";
  for (const std::string& page : pages) {
    const Output shown = Shell("MANWIDTH=80 man -l " + Quoted(page) + " >/dev/null");
    EXPECT_EQ(shown.status, 0) << page << ": " << shown.text;
  }
}

// Installed to a system prefix (here under DESTDIR, as a package build does), the entry names
// the game alone: /usr/bin and /usr/local/bin are on every PATH. Elsewhere it names the full
// path, quoted when it holds a space, as the desktop-entry rules want.
TEST_F(DesktopInstall, TheMenuEntryNamesTheGameAsThePrefixNeeds) {
  const std::string games = std::string("/") + KORVANE_INSTALL_GAMEDIR + "/korvane";
  const struct {
    std::string prefix;
    bool underDest;
    std::string exec;
  } cases[] = {
      {"/usr", true, "korvane"},
      {"/usr/local", true, "korvane"},
      {root + "/my games", false, "\"" + root + "/my games" + games + "\""},
  };
  for (const auto& c : cases) {
    const std::string dest = c.underDest ? root + "/dest" + c.prefix : "";
    const Output install = Install(c.prefix, root + "/build", dest);
    ASSERT_EQ(install.status, 0) << install.text;
    const std::string entry = ReadFile(dest + c.prefix + "/share/applications/korvane.desktop");
    // The link a korvane:// address opens follows the program.
    EXPECT_NE(entry.find("\nExec=" + c.exec + " %u\n"), std::string::npos) << c.prefix << ":\n"
                                                                            << entry;
  }
}

// `make uninstall` after `make install` leaves the prefix as it found it: every file it created
// gone, the folders it made too, and what was there before untouched, a file it wrote over
// included (it says so). Run alone, and from a recipe of `make -j4` as dh_auto_test runs the
// tests, whose jobserver the inner make cannot use.
TEST_F(DesktopInstall, UninstallRemovesEverythingTheInstallWrote) {
  const struct {
    const char* name;
    bool underParallelMake;
  } cases[] = {{"alone", false}, {"under make -j4", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string prefix = root + "/" + (c.underParallelMake ? "parallel" : "alone");
    const std::string theirs = prefix + "/share/applications/another.desktop";
    const std::string replaced = prefix + "/share/icons/hicolor/48x48/apps/korvane.png";
    fs::create_directories(prefix + "/share/applications");
    fs::create_directories(fs::path(replaced).parent_path());
    std::ofstream(theirs) << "[Desktop Entry]\n";
    std::ofstream(replaced) << "another program's icon\n";
    const std::string build = prefix + "-build";
    const Output install = Install(prefix, build);
    ASSERT_EQ(install.status, 0) << install.text;
    ASSERT_TRUE(fs::is_regular_file(prefix + "/" + KORVANE_INSTALL_GAMEDIR + "/korvane"));

    std::string command = Uninstall(build);
    if (c.underParallelMake) {
      std::ofstream(root + "/outer.mk") << "all:\n\t@" << command << "\n";
      command = kMake + "-j4 -f " + Quoted(root + "/outer.mk");
    }
    const Output uninstall = Shell(command);
    EXPECT_EQ(uninstall.status, 0) << uninstall.text;
    EXPECT_NE(uninstall.text.find("make uninstall: kept " + replaced), std::string::npos)
        << uninstall.text;
    std::set<std::string> files, folders;
    for (const auto& item : fs::recursive_directory_iterator(prefix)) {
      (item.is_directory() ? folders : files).insert(item.path().string());
    }
    EXPECT_EQ(files, (std::set<std::string>{theirs, replaced}));
    EXPECT_EQ(folders, (std::set<std::string>{
                           prefix + "/share", prefix + "/share/applications",
                           prefix + "/share/icons", prefix + "/share/icons/hicolor",
                           prefix + "/share/icons/hicolor/48x48",
                           prefix + "/share/icons/hicolor/48x48/apps"}));

    const Output again = Shell(command);
    EXPECT_NE(again.status, 0);
    EXPECT_EQ(again.text.rfind("make uninstall: ", 0), 0u) << again.text;
  }
}

// A build folder that cannot be written, as in a read-only checkout, is one line naming BUILD=
// rather than CMake's own complaint. Root writes through a folder's mode, so for root the folder
// is a read-only mount in a mount namespace of its own.
TEST_F(DesktopInstall, AReadOnlyBuildFolderIsOneLineNamingTheWayOut) {
  const std::string closed = root + "/closed";
  fs::create_directories(closed);
  fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec);
  std::string make =
      kMake + "-C " + Quoted(KORVANE_SOURCE_DIR) + " configure BUILD=" + Quoted(closed + "/build");
  if (::geteuid() == 0) {
    if (Shell("unshare --mount true").status != 0) {
      GTEST_SKIP() << "no mount namespace here to make a folder read-only for root";
    }
    make = "unshare --mount sh -c " +
           Quoted("mount --bind -o ro \"$1\" \"$1\" && exec \"$2\" -c \"$3\"") + " sh " +
           Quoted(closed) + " sh " + Quoted(make);
  }
  const Output configure = Shell(make);
  EXPECT_NE(configure.status, 0);
  const std::string first = configure.text.substr(0, configure.text.find('\n'));
  EXPECT_EQ(first.rfind("make: cannot write the build folder " + closed + "/build;", 0), 0u)
      << configure.text;
  EXPECT_NE(first.find("BUILD=DIR"), std::string::npos) << first;
  fs::permissions(closed, fs::perms::owner_all);
}

// Every option of --help is in the manual.
TEST_F(DesktopInstall, TheManualNamesEveryOptionTheProgramTakes) {
  const auto help = korvane_test::RunProgram({"--help"});
  const std::string manual = ReadFile(std::string(KORVANE_SOURCE_DIR) + "/packaging/korvane.6");
  int options = 0;
  for (std::string line : help.stdoutLines) {
    // A line of blanks only is erased whole, because find_first_not_of then returns npos.
    line.erase(0, line.find_first_not_of(' '));
    // Drops the four characters of the short form, so a line starting "-h, --help" goes on as
    // "--help".
    if (line.starts_with("-h, ") || line.starts_with("-V, ")) line.erase(0, 4);
    if (!line.starts_with("--")) continue;
    ++options;
    // Cuts off a placeholder or description after the option's name; without a space the whole
    // line is kept.
    std::string option = line.substr(0, line.find(' '));
    std::string roff;
    // The manual writes its hyphens as roff minus signs, so --start-tick is looked for as
    // \-\-start\-tick.
    for (char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(manual.find(roff), std::string::npos) << option;
  }
  // Guards against a loop that checked nothing, as when --help prints nothing or its layout no
  // longer matches the parsing above.
  EXPECT_GE(options, 17);
  for (const char* shortForm : {"\\-h", "\\-V"}) {
    EXPECT_NE(manual.find(std::string(".BR ") + shortForm), std::string::npos) << shortForm;
  }
}

// The package `make deb` made, which CI names; a plain test run has none to look at.
TEST_F(DesktopInstall, TheDebianPackageHoldsTheGameWhereDebianKeepsGamesAndRunsUnpacked) {
  const char* named = std::getenv("KORVANE_DEB");
  if (named == nullptr || *named == '\0') GTEST_SKIP() << "KORVANE_DEB names no package";
  const std::string deb = named;
  ASSERT_TRUE(fs::is_regular_file(deb)) << deb;

  const Output contents = Shell("dpkg-deb -c " + Quoted(deb));
  ASSERT_EQ(contents.status, 0) << contents.text;
  std::set<std::string> paths;
  std::istringstream lines(contents.text);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(" ./");
    if (at == std::string::npos) continue;
    const std::string path = line.substr(at + 2);
    if (!path.ends_with("/")) paths.insert(path);
  }
  std::set<std::string> expected = {
      "/usr/games/korvane",
      "/usr/bin/korvane-pkg",  // a tool, not a game: on root's PATH too
      "/usr/share/games/korvane/Data.pkg",
      "/usr/share/applications/korvane.desktop",
      "/usr/share/metainfo/org.korvane.korvane.metainfo.xml",
      "/usr/share/man/man6/korvane.6.gz",
      "/usr/share/man/man1/korvane-pkg.1.gz",
      "/usr/share/doc/korvane/copyright",
      "/usr/share/doc/korvane/changelog.gz",
      "/usr/share/doc/korvane/README.md.gz",
      "/usr/share/lintian/overrides/korvane",
  };
  // debhelper compresses a document over 4 KiB, and only then.
  const bool compressed =
      fs::file_size(std::string(KORVANE_SOURCE_DIR) + "/CHANGELOG.md") > 4096;
  expected.insert(std::string("/usr/share/doc/korvane/CHANGELOG.md") + (compressed ? ".gz" : ""));
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string n = std::to_string(size);
    expected.insert("/usr/share/icons/hicolor/" + n + "x" + n + "/apps/korvane.png");
  }
  EXPECT_EQ(paths, expected);

  const Output fields = Shell("dpkg-deb -f " + Quoted(deb) + " Package Section Depends");
  EXPECT_NE(fields.text.find("Package: korvane"), std::string::npos) << fields.text;
  EXPECT_NE(fields.text.find("Section: games"), std::string::npos) << fields.text;
  // Name stems only: the runtime packages are named differently across releases.
  for (const char* library : {"libsdl2-2.0", "libpng16-16", "libjpeg"}) {
    EXPECT_NE(fields.text.find(library), std::string::npos) << fields.text;
  }

  // Unpacked anywhere, the game finds its data in share/games/korvane from /usr/games.
  const std::string unpacked = root + "/unpacked";
  const Output extract = Shell("dpkg-deb -x " + Quoted(deb) + " " + Quoted(unpacked));
  ASSERT_EQ(extract.status, 0) << extract.text;
  const korvane_test::StateLine state = RunInstalled(unpacked + "/usr/games/korvane", root);
  EXPECT_EQ(state.Int("assetsLoaded"), 1);
}

}  // namespace
