// SPDX-License-Identifier: MIT
// The program (korvane.js and korvane.wasm) and what it calls in the page: its rows drawn into
// the canvas, its sound, the browser's frames that drive it, its messages and its end.
import { $, FRAME_W, korvane, program } from "./record.js";
import { audioOpen, audioReset, audioWrite } from "./sound.js";
import { showEnd, showMessage } from "./cards.js";
import { announce } from "./announce.js";
import { pollPads } from "./pads.js";

let context = null;
let frameRequest = 0;
let showEndCard = true;

function frame() {
  frameRequest = requestAnimationFrame(frame);
  pollPads();
  program.module._korvane_frame();
}

const page = {
  drawRows(rgba, first, count) {
    if (korvane.firstFrameAt === null) korvane.firstFrameAt = performance.now();
    korvane.rowsDrawn += count;
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba), FRAME_W, count), 0, first);
  },
  audioOpen,
  audioWrite,
  audioReset,
  startFrames() {
    if (!frameRequest) frameRequest = requestAnimationFrame(frame);
  },
  stopFrames() {
    cancelAnimationFrame(frameRequest);
    frameRequest = 0;
  },
  message: showMessage,
  event: announce,
  ended(code) {
    korvane.exitCode = code;
    korvane.ended = true;
    if (showEndCard) showEnd();
  },
};

// The program, made once; print takes its standard output a line at a time. A script run ends
// without the end card.
export async function makeProgram(print, { endCard = true } = {}) {
  showEndCard = endCard;
  context = $("screen").getContext("2d", { alpha: false });
  program.module = await KorvaneModule({
    page,
    print,
    printErr: (text) => korvane.messages.push(text),
  });
  return program.module;
}

// One input to the program (INPUT in input-codes.js), in frame pixels for the pen.
export function input(kind, x = 0, y = 0) {
  if (program.module && !korvane.ended) program.module._korvane_input(kind, x, y);
}
