// SPDX-License-Identifier: MIT
// Game controllers through the Gamepad API, polled at each frame step while the browser says a
// pad is connected (none is polled before its first press shows it): a press of
// the d-pad, A, B or Start, and the left stick pushed half way out, are the program's pad
// inputs. Standard mapping: buttons 12 to 15 the d-pad, 0 A, 1 B, 9 Start; axes 0 and 1 the
// left stick.
import { INPUT } from "./input-codes.js";
import { input } from "./program.js";
import { $ } from "./record.js";

const BUTTONS = [[12, INPUT.padUp], [13, INPUT.padDown], [14, INPUT.padLeft],
  [15, INPUT.padRight], [0, INPUT.padA], [1, INPUT.padB], [9, INPUT.padStart]];
const STEP_OUT = 0.5;  // a stick step when an axis passes half way
const BACK_IN = 0.25;  // and the next only once it came back under a quarter

const held = new Map();  // pad index -> { buttons: Set, x, y }
let named = "";
const connected = new Set();  // indices of the pads the browser has said are connected

export const padsConnected = () => connected.size > 0;

function stick(pad, state, axis, less, more) {
  const value = pad.axes[axis] || 0;
  const was = state[axis];
  if (was !== 0 && Math.abs(value) < BACK_IN) state[axis] = 0;
  const now = value >= STEP_OUT ? 1 : value <= -STEP_OUT ? -1 : 0;
  if (now !== 0 && now !== state[axis]) {
    state[axis] = now;
    input(now < 0 ? less : more);
  }
}

export function pollPads() {
  if (!navigator.getGamepads) return;
  for (const pad of navigator.getGamepads()) {
    if (!pad || !pad.connected) continue;
    if (!held.has(pad.index)) {
      held.set(pad.index, { buttons: new Set(), 0: 0, 1: 0 });
      if (named !== pad.id) {
        named = pad.id;
        $("pad-help").textContent =
          `${pad.id}: the d-pad moves, A chooses, B goes back, Start starts`;
        $("pad-help").hidden = false;
      }
    }
    const state = held.get(pad.index);
    for (const [index, code] of BUTTONS) {
      const pressed = Boolean(pad.buttons[index] && pad.buttons[index].pressed);
      if (pressed && !state.buttons.has(index)) input(code);
      if (pressed) state.buttons.add(index);
      else state.buttons.delete(index);
    }
    stick(pad, state, 0, INPUT.padLeft, INPUT.padRight);
    stick(pad, state, 1, INPUT.padUp, INPUT.padDown);
  }
}

export function connectPads() {
  for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
    if (pad && pad.connected) connected.add(pad.index);
  }
  window.addEventListener("gamepadconnected", (event) => connected.add(event.gamepad.index));
  window.addEventListener("gamepaddisconnected", (event) => {
    connected.delete(event.gamepad.index);
    held.delete(event.gamepad.index);
  });
}
