// SPDX-License-Identifier: MIT
// The canvas's size. With a mouse: the largest whole multiple of the frame that fits, else the
// exact fit. On a touch screen the frame fills the width (or height) it can have: a whole
// multiple of device pixels where one comes within 5 % of that, otherwise the exact fit;
// nearest pixels either way.
import { $, FRAME_H, FRAME_W } from "./record.js";

const touchScreen = window.matchMedia("(pointer: coarse)").matches;

function fit() {
  const canvas = $("screen");
  const stage = $("stage").getBoundingClientRect();
  const exact = Math.min(stage.width / FRAME_W, stage.height / FRAME_H);
  let scale = exact >= 1 ? Math.floor(exact) : exact;
  if (touchScreen) {
    const ratio = window.devicePixelRatio || 1;
    const whole = Math.floor(exact * ratio) / ratio;
    scale = whole >= exact * 0.95 ? whole : exact;
  }
  canvas.style.width = `${FRAME_W * scale}px`;
  canvas.style.height = `${FRAME_H * scale}px`;
  canvas.classList.add("fitted");  // shown only once sized, so that it never jumps
}

export function keepFitted() {
  window.addEventListener("resize", fit);
  fit();
}
