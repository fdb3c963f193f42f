// SPDX-License-Identifier: MIT
// The program (korvane.js and korvane.wasm, from bytes the page has downloaded) and what it
// calls in the page: its rows drawn into the canvas, its sound, the browser's frames that drive
// it, its messages, its storage refused and its end.
import { $, FRAME_H, FRAME_W, korvane, program } from "./record.js";
import { LoadFailure } from "./download.js";
import { audioOpen, audioReset, audioWrite } from "./sound.js";
import { showEnd, showFailure, showMessage, showProgressNotKept } from "./cards.js";
import { announce, noteInput } from "./announce.js";

let context = null;
let frameImage = null;  // the program's widened frame, read where it lies in its memory
let frameRequest = 0;
let showEndCard = true;

function frame() {
  frameRequest = requestAnimationFrame(frame);
  korvane.framesRun += 1;
  program.module._korvane_frame();
}

function stopFrames() {
  cancelAnimationFrame(frameRequest);
  frameRequest = 0;
}

// The program stays, silent and still, taking no more input (korvane.ended).
export function stopProgram() {
  stopFrames();
  audioReset();
}

const page = {
  drawRows(memory, rgba, first, count) {
    if (korvane.firstFrameAt === null) korvane.firstFrameAt = performance.now();
    korvane.rowsDrawn += count;
    // Made again only when the memory grew, which leaves the old view empty.
    if (frameImage === null || frameImage.data.buffer !== memory ||
        frameImage.data.byteOffset !== rgba) {
      frameImage = new ImageData(new Uint8ClampedArray(memory, rgba, FRAME_W * FRAME_H * 4),
        FRAME_W, FRAME_H);
    }
    context.putImageData(frameImage, 0, 0, 0, first, FRAME_W, count);
  },
  audioOpen,
  audioWrite,
  audioReset,
  startFrames() {
    if (!frameRequest) frameRequest = requestAnimationFrame(frame);
  },
  stopFrames,
  message: showMessage,
  storageRefused: showProgressNotKept,
  event: announce,
  ended(code) {
    korvane.exitCode = code;
    korvane.ended = true;
    if (showEndCard) showEnd(code);
  },
};

// The program's script run from its bytes: a damaged one is a load failure, not a page error.
function programMaker(script) {
  let make = null;
  try {
    make = new Function(`${new TextDecoder().decode(script)}\nreturn KorvaneModule;`)();
  } catch (e) {
    make = null;
  }
  if (typeof make !== "function") throw new LoadFailure("korvane.js", "is damaged");
  return make;
}

// Whether the downloaded files are a program at all, said as soon as they are in.
export function checkProgram(script, wasm) {
  programMaker(script);
  if (!WebAssembly.validate(wasm)) throw new LoadFailure("korvane.wasm", "is damaged");
}

// The program, made once from its downloaded script and wasm; print takes its standard output
// a line at a time. A script run ends without the end card.
export async function makeProgram(script, wasm, print, { endCard = true } = {}) {
  showEndCard = endCard;
  context = $("screen").getContext("2d", { alpha: false });
  const make = programMaker(script);
  if (!WebAssembly.validate(wasm)) throw new LoadFailure("korvane.wasm", "is damaged");
  let failed = null;
  const failing = new Promise((resolve, reject) => {
    failed = reject;
  });
  const made = make({
    page,
    print,
    printErr: (text) => korvane.messages.push(text),
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(wasm, imports).then((result) => done(result.instance, result.module),
        () => failed(new LoadFailure("korvane.wasm", "is not the program korvane.js was built with")));
      return {};
    },
    // A fault of the program: it runs no more, and the page says so rather than going black.
    onAbort(what) {
      stopFrames();
      audioReset();
      const error = new Error(`the game stopped on a fault (${what})`);
      if (program.module) showFailure(error);
      else failed(error);
    },
  });
  program.module = await Promise.race([made, failing]);
  return program.module;
}

// One input to the program (INPUT in input-codes.js), in frame pixels for the pen.
export function input(kind, x = 0, y = 0) {
  if (!program.module || korvane.ended) return;
  noteInput(kind);
  program.module._korvane_input(kind, x, y);
}

// Why the package written at path cannot be read, or "" when it can.
export function packageFault(path) {
  return program.module.ccall("korvane_package_fault", "string", ["string"], [path]);
}
