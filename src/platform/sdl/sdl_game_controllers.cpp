// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_game_controllers.h"

#include <SDL.h>

#include <cstdio>

namespace platform::sdl {
namespace {

// Turns controller events into button names. Buttons map directly, while the left stick goes
// through a StickSteps kept for each pad, which makes one push one step. Handle opens a pad on its
// added event and closes it on its removal; the destructor closes those still open.
constexpr int16_t kStepOut = 16384;  // half of the axis's reach
// The gap between the two thresholds keeps a stick trembling around one of them from giving
// repeated steps.
constexpr int16_t kBackIn = 8192;    // a quarter

}  // namespace

const char* PadButtonName(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "right";
    case SDL_CONTROLLER_BUTTON_A:
      return "a";
    case SDL_CONTROLLER_BUTTON_B:
      return "b";
    case SDL_CONTROLLER_BUTTON_START:
      return "start";
    default:
      return nullptr;
  }
}

// Along x, 17000 gives "right", 12000 and then 20000 give nothing as the step is still held, 5000
// frees the axis, and 17000 steps again. A jump from 17000 to -17000 gives "left" at once.
const char* StickSteps::Move(int axis, int16_t value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return nullptr;
  int8_t& held = axis == SDL_CONTROLLER_AXIS_LEFTX ? heldX_ : heldY_;
  const int direction = value >= kStepOut ? 1 : value <= -kStepOut ? -1 : 0;
  if (held != 0) {
    if (value > -kBackIn && value < kBackIn) held = 0;
    // Flung across to the other side without resting: a step that way.
    if (direction == 0 || direction == held) return nullptr;
  }
  if (direction == 0) return nullptr;
  held = static_cast<int8_t>(direction);
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) return direction < 0 ? "left" : "right";
  return direction < 0 ? "up" : "down";  // SDL's y grows downwards
}

GameControllers::GameControllers() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) std::fprintf(stderr, "korvane: no game controllers: %s\n", SDL_GetError());
}

GameControllers::~GameControllers() {
  // Pads are closed while the subsystem that owns them is still running.
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
  open_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

const char* GameControllers::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // A pad present at the start comes this way too. Its device index is not its id.
      if (!started_) return nullptr;
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller == nullptr) return nullptr;
      // Later events name the pad by instance id, so that is the key for both maps.
      const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (open_.contains(id)) {
        SDL_GameControllerClose(controller);  // opened twice: SDL counts the references
      } else {
        open_[id] = controller;
      }
      return nullptr;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto found = open_.find(event.cdevice.which); found != open_.end()) {
        SDL_GameControllerClose(found->second);
        open_.erase(found);
      }
      sticks_.erase(event.cdevice.which);
      return nullptr;
    case SDL_CONTROLLERBUTTONDOWN:
      return PadButtonName(event.cbutton.button);
    case SDL_CONTROLLERAXISMOTION:
      // The first movement of a pad creates its StickSteps, at rest on both axes.
      return sticks_[event.caxis.which].Move(event.caxis.axis, event.caxis.value);
    default:
      return nullptr;
  }
}

}  // namespace platform::sdl
