// SPDX-License-Identifier: MIT
#pragma once
// The game controllers through SDL's game controller API: every pad SDL's mapping database
// knows (the one SDL carries, and SDL_GAMECONTROLLERCONFIG's additions), opened as it is
// plugged in and closed as it is pulled out, its d-pad, left stick, A, B and Start given the
// names the game and the headless script share (up, down, left, right, a, b, start).
#include <cstddef>
#include <cstdint>
#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace platform::sdl {

// The pad button's name for an SDL_GameControllerButton, or nullptr for one the game leaves.
const char* PadButtonName(int button);

// The left stick as steps of the d-pad: a step when an axis passes half way out, and the next
// only once it has come back under a quarter, so that a held stick is one press.
class StickSteps {
 public:
  // The direction's name the axis movement gives, or nullptr. axis: SDL's left x or left y.
  const char* Move(int axis, int16_t value);

 private:
  int8_t heldX_ = 0;  // -1, 0, +1: the direction the stick is held out in
  int8_t heldY_ = 0;
};

class GameControllers {
 public:
  GameControllers();  // starts SDL's controller support; without it, no pad plays
  ~GameControllers();
  GameControllers(const GameControllers&) = delete;
  GameControllers& operator=(const GameControllers&) = delete;

  // The pad button an SDL event stands for, or nullptr; opens and closes pads as they come and
  // go. Events of other kinds give nullptr.
  const char* Handle(const SDL_Event& event);
  size_t OpenCount() const { return open_.size(); }

 private:
  bool started_ = false;
  std::map<int32_t, _SDL_GameController*> open_;  // by joystick instance id
  std::map<int32_t, StickSteps> sticks_;
};

}  // namespace platform::sdl
