// SPDX-License-Identifier: MIT
// The one-time start-up work that the first new match runs: the display probe, the change
// map, the random seed, the data package, the two effects and the two tunes.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/shell_state.h"
#include "audio/static_audio.h"
#include "audio/tune.h"
#include "game/random.h"
#include "package/package.h"
#include "package/program_package.h"
#include "platform/display.h"
#include "platform/printable.h"
#include "platform/program.h"
#include "platform/timers.h"
#include "platform/trace.h"
#include "render/back_buffer.h"
#include "render/render_context.h"

namespace app {

namespace {

constexpr uint32_t kFirstFullColourBuild = 11171;
constexpr uint32_t kEffectPriority = 1;
constexpr uint32_t kTunePriority = 0;
constexpr int32_t kTunePasses = 1;

// Why the package could not be read; a package found nowhere names every place looked.
std::string PackageRefused(const std::string& path, const std::string& reason) {
  const std::vector<std::string> places = PackagePlaces();
  if (reason == "no such file" && places.size() == 2) {
    return "no Data.pkg beside the program (" + platform::PrintablePath(places[0]) +
           ") nor in the data folder (" + platform::PrintablePath(places[1]) + ")";
  }
  return platform::PrintablePath(path) + ": " + reason;
}

}  // namespace

uint8_t ProbeLowColourDisplay(uint32_t buildNumber, int32_t yPitch) {
  // Older builds with these two memory layouts show 16-bit colour poorly, so pictures are
  // dithered to 16 levels a channel for them.
  const int32_t pitch = yPitch & ~1;
  return buildNumber < kFirstFullColourBuild && (pitch == 480 || pitch == -2) ? 1 : 0;
}

bool RunStartUpBlock() {
  render::keptDisplayProperties = platform::GetDisplay().Properties();
  render::LowColourDisplay =
      ProbeLowColourDisplay(platform::PlatformBuildNumber(), render::keptDisplayProperties.yPitch);
  std::memset(render::DirtyMap, 1, sizeof render::DirtyMap);
  game::SeedRandom(platform::GetTickCount());

  if (programPackage == nullptr && !MakeProgramPackage()) return true;
  Package* package = programPackage;
  const std::string path = PackagePath();
  const std::string refused = OpenPackageWithReason(package, path);
  const std::string entry = std::string("entry \"") + audio::kBananaSoundName + "\" ";
  // The line comes before the dialog, which waits for its OK: whoever started the game learns
  // at once what is wrong.
  std::string problem;
  if (!refused.empty()) {
    problem = PackageRefused(path, refused);
  } else if (FindEntry(package, audio::kBananaSoundName) == 0) {
    problem = platform::PrintablePath(path) + ": " + entry + "is missing";
  }
  if (!problem.empty()) ReportFailure(problem);
  audio::Sound& banana = *audio::BananaSound;
  if (audio::LoadSound(&banana, package, audio::kBananaSoundName, kEffectPriority) != 0) {
    // A missing clip has shown its message already; a damaged one would otherwise close the
    // game without a word.
    if (problem.empty()) {
      ReportFailure(platform::PrintablePath(path) + ": " + entry +
                    "is not a sound the game can play");
      audio::messageBox(audio::kMissingClipCaption, audio::kMissingClipText);
    }
    CloseApplication();
    return false;
  }
  // Only the first effect is needed: the other and the tunes are left out when they cannot be
  // loaded, a missing clip having shown its message.
  static_cast<void>(
      audio::LoadSound(&*audio::CheerSound, package, audio::kCheerSoundName, kEffectPriority));
  static_cast<void>(audio::LoadTune(&*audio::IntroTune, package, audio::NoteSounds.data(),
                                    audio::NoteSounds.size(), audio::IntroTuneNotes.data(),
                                    audio::IntroTuneNotes.size(), kTunePriority, kTunePasses));
  static_cast<void>(audio::LoadTune(&*audio::GameTune, package, audio::NoteSounds.data(),
                                    audio::NoteSounds.size(), audio::GameTuneNotes.data(),
                                    audio::GameTuneNotes.size(), kTunePriority, kTunePasses));
  platform::trace::Event("tune", {{"name", "intro"}});
  // A tune that cannot be played is left out; the logos, which wait for its end, go on.
  static_cast<void>(audio::StartTune(&*audio::IntroTune));
  return true;
}

}  // namespace app
