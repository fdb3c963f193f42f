// SPDX-License-Identifier: MIT
// The canvas's size and place, counted in device pixels so that every game pixel is as many
// device pixels wide as the next. With a mouse: the largest whole multiple that fits, else the
// exact fit. On a touch screen the frame fills the width (or height) it can have: the whole
// multiple wherever it fills at least 85 % of that, otherwise the exact fit. The page's buttons
// never cover the frame: where the frame leaves them room at its right (a phone held
// sideways) they stand there, otherwise a band under the frame is kept for them.
import { $, FRAME_H, FRAME_W } from "./record.js";

const touchScreen = window.matchMedia("(pointer: coarse)").matches;
const BAND = 56;  // CSS pixels: the buttons' 40 and their margins
const BUTTONS_WIDE = 104;  // the two buttons, their gap, their margin and as much again clear

// The frame's size in CSS pixels, given the height it may take.
function frameSize(stage, ratio, room) {
  const exact = Math.min((stage.width * ratio) / FRAME_W, (room * ratio) / FRAME_H);
  const whole = Math.floor(exact);
  const keepWhole = whole >= 1 && (!touchScreen || whole >= exact * 0.85);
  const scale = keepWhole ? whole : exact;  // device pixels a game pixel
  return { width: (FRAME_W * scale) / ratio, height: (FRAME_H * scale) / ratio };
}

function fit() {
  const canvas = $("screen");
  const stage = $("stage").getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  const whole = frameSize(stage, ratio, stage.height);
  const beside = (stage.width - whole.width) / 2 >= BUTTONS_WIDE;
  const band = beside ? 0 : BAND;
  const { width, height } = beside ? whole
    : frameSize(stage, ratio, Math.max(stage.height - BAND, FRAME_H / ratio));
  // Centred, on a device pixel, and above the band.
  const snap = (css) => Math.round(css * ratio) / ratio;
  const top = Math.max(0, Math.min((stage.height - height) / 2, stage.height - band - height));
  const left = snap((stage.width - width) / 2);
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
  canvas.style.left = `${left}px`;
  canvas.style.top = `${snap(top)}px`;
  document.body.classList.toggle("beside", beside);
  document.body.style.setProperty("--side-room", `${left}px`);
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
