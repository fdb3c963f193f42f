// SPDX-License-Identifier: MIT
// What tests and bug reports read of the page, as window.korvane; players never see it.
// The running program is kept here too, so every part of the page reaches the same one.
export const korvane = {
  lines: [],
  shots: {},
  messages: [],
  announced: [],  // what the live region said, in order
  exitCode: null,
  done: false,
  ended: false,
  firstFrameAt: null,  // milliseconds from navigation, as readyAt and tappedAt
  rowsDrawn: 0,
  framesRun: 0,  // browser frames the program has stepped
  state: () => (program.module ? program.module.ccall("korvane_state", "string", [], []) : null),
};
window.korvane = korvane;

export const program = { module: null };

export const $ = (id) => document.getElementById(id);

export const FRAME_W = 240;
export const FRAME_H = 320;
