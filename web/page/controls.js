// SPDX-License-Identifier: MIT
// The player's pointer, keys, mute button and focus turned into the program's inputs.
import { $, FRAME_H, FRAME_W, korvane, program } from "./record.js";
import { INPUT } from "./input-codes.js";
import { input } from "./program.js";
import { toggleFullscreen } from "./phone.js";
import { audioReset, resumeAudio } from "./sound.js";
import { say } from "./announce.js";

// The arrows, Enter and Space move and press the focus (inputs of their own); the digits and the
// keypad's digits tap cells and M mutes, by the game's key names (app/game_keys.h), taken by
// the key's place on the keyboard. Escape is the back input, F11 and Alt+Enter the page's full
// screen. Ctrl+Q and F12 are the browser's.
const FOCUS_KEYS = { ArrowUp: INPUT.keyUp, ArrowDown: INPUT.keyDown, ArrowLeft: INPUT.keyLeft,
  ArrowRight: INPUT.keyRight, Enter: INPUT.keyEnter, " ": INPUT.keyEnter };
function gameKeyName(event) {
  if (event.ctrlKey || event.metaKey || event.altKey) return null;
  if (/^Digit[1-9]$/.test(event.code)) return event.code.slice(5);
  if (/^Numpad[1-9]$/.test(event.code)) return `kp${event.code.slice(6)}`;
  return event.code === "KeyM" ? "m" : null;
}

function pressKey(name) {
  if (!program.module || korvane.ended) return;
  program.module.ccall("korvane_key", null, ["string"], [name]);
  if (name === "m") showMuted();
}

// The mute button shows what M did too, and both say it; sound already scheduled stops at once.
function showMuted() {
  const muted = program.module._korvane_muted() === 1;
  if (muted) audioReset();
  $("mute").setAttribute("aria-pressed", String(muted));
  $("mute").classList.toggle("muted", muted);
  say(muted ? "Sound off" : "Sound on");
}

function onKey(event) {
  if (event.repeat) return;
  if (event.key === "F11" || (event.altKey && event.key === "Enter")) {
    event.preventDefault();
    toggleFullscreen();
  } else if (event.key === "Escape") {
    input(INPUT.back);
  } else if ((event.key === "Enter" || event.key === " ") && event.target instanceof Element &&
      event.target.closest("button")) {
    // A focused button of the page's own takes Enter and Space; every other key is the game's.
  } else if (event.key in FOCUS_KEYS && !event.altKey && !event.ctrlKey && !event.metaKey) {
    event.preventDefault();
    input(FOCUS_KEYS[event.key]);
  } else {
    const name = gameKeyName(event);
    if (!name) return;
    event.preventDefault();
    pressKey(name);
  }
}

// The frame pixel under a pointer, or outside the frame null for a press; a drag off the frame
// stands one pixel beyond the edge it passed (-1, or the frame's width or height), which the
// game counts as off every button.
function framePoint(canvas, event, drag) {
  const box = canvas.getBoundingClientRect();
  let x = Math.floor(((event.clientX - box.left) * FRAME_W) / box.width);
  let y = Math.floor(((event.clientY - box.top) * FRAME_H) / box.height);
  const inside = x >= 0 && y >= 0 && x < FRAME_W && y < FRAME_H;
  if (!inside && !drag) return null;
  x = Math.min(Math.max(x, -1), FRAME_W);
  y = Math.min(Math.max(y, -1), FRAME_H);
  return { x, y };
}

function gainFocus() {
  resumeAudio();
  input(INPUT.focusGained);
}

// The pen is the first pointer down on the frame; others are ignored while it is down.
export function connectControls() {
  const canvas = $("screen");
  let pen = null;
  canvas.addEventListener("pointerdown", (event) => {
    if (pen !== null || event.button > 0) return;
    const point = framePoint(canvas, event, false);
    if (!point) return;
    pen = event.pointerId;
    canvas.setPointerCapture(event.pointerId);
    event.preventDefault();
    input(INPUT.down, point.x, point.y);
  });
  canvas.addEventListener("pointermove", (event) => {
    if (event.pointerId !== pen) return;
    const point = framePoint(canvas, event, true);
    input(INPUT.move, point.x, point.y);
  });
  const penUp = (event) => {
    if (event.pointerId !== pen) return;
    pen = null;
    const point = framePoint(canvas, event, true);
    input(INPUT.up, point.x, point.y);
  };
  canvas.addEventListener("pointerup", penUp);
  canvas.addEventListener("pointercancel", penUp);
  // No menu under a long press or a right click anywhere on the game.
  document.addEventListener("contextmenu", (event) => event.preventDefault());
  window.addEventListener("keydown", onKey);
  $("mute").hidden = false;
  // Pressed by a key, the button keeps the focus, so that its player hears what it did and can
  // undo it; clicked or tapped, it gives the focus back, so that Enter and Space stay the game's.
  $("mute").addEventListener("click", (event) => {
    if (event.detail > 0) $("mute").blur();
    pressKey("m");
  });
  window.addEventListener("blur", () => input(INPUT.focusLost));
  window.addEventListener("focus", () => {
    if (document.visibilityState === "visible") gainFocus();
  });
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") input(INPUT.focusLost);
    else gainFocus();
  });
}
