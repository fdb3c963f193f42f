// SPDX-License-Identifier: MIT
// The player's pointer, keys and focus turned into the program's inputs.
import { $, FRAME_H, FRAME_W } from "./record.js";
import { INPUT } from "./input-codes.js";
import { input } from "./program.js";
import { resumeAudio } from "./sound.js";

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
  const keys = { ArrowUp: INPUT.keyUp, ArrowDown: INPUT.keyDown, ArrowLeft: INPUT.keyLeft,
    ArrowRight: INPUT.keyRight, Enter: INPUT.keyEnter, " ": INPUT.keyEnter };
  window.addEventListener("keydown", (event) => {
    if (event.key === "Escape") input(INPUT.back);
    // The page's own buttons keep their keys while they have the focus.
    if (!(event.key in keys) || event.repeat) return;
    if (event.target instanceof Element && event.target.closest("button")) return;
    event.preventDefault();
    input(keys[event.key]);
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
