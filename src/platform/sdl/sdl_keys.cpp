// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

namespace platform::sdl {
namespace {

// Names the game's key for an SDL key code, checking the modifiers first and then searching a
// small table. The names are string literals, so the returned pointer stays valid throughout the
// run.
struct KeyName {
  SDL_Keycode keycode;
  const char* name;
};

constexpr KeyName kPlainKeys[] = {
    {SDLK_1, "1"},          {SDLK_2, "2"},
    {SDLK_3, "3"},          {SDLK_4, "4"},
    {SDLK_5, "5"},          {SDLK_6, "6"},
    {SDLK_7, "7"},          {SDLK_8, "8"},
    {SDLK_9, "9"},          {SDLK_KP_1, "kp1"},
    {SDLK_KP_2, "kp2"},     {SDLK_KP_3, "kp3"},
    {SDLK_KP_4, "kp4"},     {SDLK_KP_5, "kp5"},
    {SDLK_KP_6, "kp6"},     {SDLK_KP_7, "kp7"},
    {SDLK_KP_8, "kp8"},     {SDLK_KP_9, "kp9"},
    {SDLK_RETURN, "enter"}, {SDLK_KP_ENTER, "kp-enter"},
    {SDLK_SPACE, "space"},  {SDLK_m, "m"},
    {SDLK_UP, "up"},        {SDLK_DOWN, "down"},
    {SDLK_LEFT, "left"},    {SDLK_RIGHT, "right"},
};

}  // namespace

const char* GameKeyName(int32_t keycode, uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  // Alt+Enter is the window's, and a key held with Ctrl or the system key means something else.
  if (ctrl || (modifiers & (KMOD_ALT | KMOD_GUI)) != 0) {
    // Ctrl+Q is the one combination let through, and adding Alt or the system key makes it nullptr
    // as well. Shift is not looked at, so Shift+M still gives "m".
    return ctrl && keycode == SDLK_q && (modifiers & (KMOD_ALT | KMOD_GUI)) == 0 ? "ctrl+q"
                                                                                  : nullptr;
  }
  // Keypad digits have their own names, so 1 and keypad 1 reach the game as different keys.
  for (const KeyName& key : kPlainKeys) {
    if (key.keycode == keycode) return key.name;
  }
  return nullptr;
}

}  // namespace platform::sdl
