// SPDX-License-Identifier: MIT
#include "app/game_keys.h"

#include <utility>

#include "app/back_key.h"
#include "app/focus_keys.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "game/match_state.h"
#include "platform/wave_out.h"
#include "screens/key_focus.h"

namespace app {
namespace {

// The digit of "1" to "9" or "kp1" to "kp9", or 0.
int DigitOf(const std::string& name) {
  const std::string digit = name.starts_with("kp") ? name.substr(2) : name;
  return digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9' ? digit[0] - '0' : 0;
}

// The focus's step of an arrow's or a d-pad's name.
bool StepOf(const std::string& name, screens::FocusStep* step) {
  static constexpr std::pair<const char*, screens::FocusStep> kSteps[] = {
      {"up", screens::FocusStep::kUp},
      {"down", screens::FocusStep::kDown},
      {"left", screens::FocusStep::kLeft},
      {"right", screens::FocusStep::kRight},
  };
  for (const auto& [word, s] : kSteps) {
    if (name == word) {
      *step = s;
      return true;
    }
  }
  return false;
}

}  // namespace

void PressGameKey(const std::string& name) {
  if (!IsGameKey(name)) return;
  // The key pressed before comes up first, so that this one acts on what that one did.
  screens::ReleaseKeyPress();
  screens::FocusStep step{};
  if (const int digit = DigitOf(name)) {
    // 7 8 9 the top row, 1 2 3 the bottom one.
    TapCell((2 - (digit - 1) / 3) * 3 + (digit - 1) % 3);
  } else if (StepOf(name, &step)) {
    StepFocus(step);
  } else if (name == "enter" || name == "kp-enter" || name == "space") {
    PressFocused();
  } else if (name == "escape") {
    PressBackKey();
  } else if (name == "m") {
    platform::SetSoundMuted(!platform::SoundMuted());
  } else if (name == "ctrl+q") {
    CloseApplication();
  }
}

void PressPadButton(const std::string& name) {
  if (!IsPadButton(name)) return;
  screens::ReleaseKeyPress();
  screens::FocusStep step{};
  if (StepOf(name, &step)) {
    StepFocus(step);
  } else if (name == "a") {
    PressFocused();
  } else if (name == "b") {
    PressBackKey();
  } else if (name == "start") {
    PressStartKey();
  }
}

}  // namespace app
