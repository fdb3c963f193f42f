// SPDX-License-Identifier: MIT
// The canvas's size and place, counted in device pixels so that every game pixel is as many
// device pixels wide as the next. With a mouse: the largest whole multiple that fits, else the
// exact fit. On a touch screen the frame fills the width (or height) it can have: the whole
// multiple wherever it fills at least 85 % of that, otherwise the exact fit. A band under the
// frame is kept for the page's buttons, so they never cover it.
import { $, FRAME_H, FRAME_W } from "./record.js";

const touchScreen = window.matchMedia("(pointer: coarse)").matches;
const BAND = 56;  // CSS pixels: the buttons' 40 and their margins

function fit() {
  const canvas = $("screen");
  const stage = $("stage").getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  const room = Math.max(stage.height - BAND, FRAME_H / ratio);
  const exact = Math.min((stage.width * ratio) / FRAME_W, (room * ratio) / FRAME_H);
  const whole = Math.floor(exact);
  const keepWhole = whole >= 1 && (!touchScreen || whole >= exact * 0.85);
  const scale = keepWhole ? whole : exact;  // device pixels a game pixel
  const width = (FRAME_W * scale) / ratio;
  const height = (FRAME_H * scale) / ratio;
  // Centred, on a device pixel, and above the band.
  const snap = (css) => Math.round(css * ratio) / ratio;
  const top = Math.max(0, Math.min((stage.height - height) / 2, stage.height - BAND - height));
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
  canvas.style.left = `${snap((stage.width - width) / 2)}px`;
  canvas.style.top = `${snap(top)}px`;
  canvas.classList.add("fitted");  // shown only once sized, so that it never jumps
}

export function keepFitted() {
  window.addEventListener("resize", fit);
  // A page moved to a screen of another density has a new ratio without a resize.
  const watchRatio = () => {
    window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
      .addEventListener("change", () => {
        fit();
        watchRatio();
      }, { once: true });
  };
  watchRatio();
  fit();
}
