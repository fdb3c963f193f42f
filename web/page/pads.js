// SPDX-License-Identifier: MIT
// Game controllers through the Gamepad API, read on the browser's frames while one is
// connected, from the first card on. On a card the d-pad moves between its buttons and A or
// Start presses the focused one; in the game a press of the d-pad, A, B or Start, and the left
// stick pushed half way out, are the program's pad inputs. Standard mapping: buttons 12 to 15
// the d-pad, 0 A, 1 B, 9 Start; axes 0 and 1 the left stick. A pad of another layout works by
// its first two axes and its first two buttons, and is told so.
import { INPUT } from "./input-codes.js";
import { input } from "./program.js";
import { $, korvane } from "./record.js";
import { say } from "./announce.js";
import { pressCard, shownCard, stepCardFocus } from "./cards.js";

const STANDARD = [[12, INPUT.padUp], [13, INPUT.padDown], [14, INPUT.padLeft],
  [15, INPUT.padRight], [0, INPUT.padA], [1, INPUT.padB], [9, INPUT.padStart]];
const OTHER = [[0, INPUT.padA], [1, INPUT.padB]];
const STEP_OUT = 0.5;  // a stick step when an axis passes half way
const BACK_IN = 0.25;  // and the next only once it came back under a quarter

const held = new Map();  // pad index -> { name, buttons: Set, 0: x step, 1: y step }
let frame = 0;

// The pad's name without the browser's additions: "Wireless Controller (STANDARD GAMEPAD
// Vendor: 054c Product: 09cc)" and "054c-09cc-Wireless Controller" are "Wireless Controller".
export function padName(id) {
  const name = String(id).replace(/\s*\((?=[^)]*(?:GAMEPAD|Vendor:))[^)]*\)\s*$/, "")
    .replace(/^[0-9a-f]{4}-[0-9a-f]{4}-/i, "").trim();
  return name || "A game controller";
}

function help(pad, name) {
  return pad.mapping === "standard"
    ? `${name}: the d-pad moves, A chooses, B goes back, Start starts`
    : `${name}: its buttons are laid out in a way the page does not know: its first stick or ` +
      "d-pad moves, its first button chooses and its second goes back";
}

// On a card, presses go to its buttons (B does nothing there); with no card, to the game while
// it runs.
function press(code) {
  if (shownCard()) {
    if (code === INPUT.padA || code === INPUT.padStart) pressCard();
    else if (code !== INPUT.padB) stepCardFocus(code === INPUT.padDown || code === INPUT.padRight);
  } else if (korvane.started) {
    input(code);
  }
}

function stick(pad, state, axis, less, more) {
  const value = pad.axes[axis] || 0;
  if (state[axis] !== 0 && Math.abs(value) < BACK_IN) state[axis] = 0;
  const now = value >= STEP_OUT ? 1 : value <= -STEP_OUT ? -1 : 0;
  if (now !== 0 && now !== state[axis]) {
    state[axis] = now;
    press(now < 0 ? less : more);
  }
}

function showHelp() {
  const last = [...held.values()].at(-1);
  $("pad-help").textContent = last ? last.help : "";
  $("pad-help").hidden = !last;
}

function poll() {
  frame = held.size > 0 ? requestAnimationFrame(poll) : 0;
  for (const pad of navigator.getGamepads()) {
    const state = pad && pad.connected && held.get(pad.index);
    if (!state) continue;
    for (const [index, code] of pad.mapping === "standard" ? STANDARD : OTHER) {
      const pressed = Boolean(pad.buttons[index] && pad.buttons[index].pressed);
      if (pressed && !state.buttons.has(index)) press(code);
      if (pressed) state.buttons.add(index);
      else state.buttons.delete(index);
    }
    stick(pad, state, 0, INPUT.padLeft, INPUT.padRight);
    stick(pad, state, 1, INPUT.padUp, INPUT.padDown);
  }
}

function connected(pad) {
  if (!pad || held.has(pad.index)) return;
  const name = padName(pad.id);
  // The browser shows a pad once one of its buttons is pressed: that press counts.
  held.set(pad.index, { name, help: help(pad, name), buttons: new Set(), 0: 0, 1: 0 });
  showHelp();
  say(help(pad, name));
  if (!frame) frame = requestAnimationFrame(poll);
}

function disconnected(pad) {
  const state = held.get(pad.index);
  if (!state) return;
  held.delete(pad.index);
  showHelp();
  say(`${state.name} unplugged`);
  if (held.size === 0) {
    cancelAnimationFrame(frame);
    frame = 0;
  }
}

export function connectPads() {
  if (!navigator.getGamepads) return;
  window.addEventListener("gamepadconnected", (event) => connected(event.gamepad));
  window.addEventListener("gamepaddisconnected", (event) => disconnected(event.gamepad));
  // A pad the browser already showed this page (before a reload) comes without the event.
  for (const pad of navigator.getGamepads()) if (pad && pad.connected) connected(pad);
}
