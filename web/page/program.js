// SPDX-License-Identifier: MIT
// The program (korvane.js and korvane.wasm, from bytes the page has downloaded) and what it
// calls in the page: what changed of its frame drawn into the canvas, its sound, the timer that
// drives it, its messages, its storage refused and its end.
import { $, FRAME_H, FRAME_W, korvane, program } from "./record.js";
import { LoadFailure } from "./download.js";
import { audioOpen, audioReset, audioWrite } from "./sound.js";
import { showEnd, showFailure, showMessage, showProgressNotKept } from "./cards.js";
import { announce, noteInput } from "./announce.js";

let context = null;
let frameImage = null;  // the program's widened frame, read where it lies in its memory
let frameRgba = 0;  // where it lies
let showEndCard = true;
// The program runs from a timer set at its next step's deadline, which it tells (its virtual
// clock knows), not on every browser frame: a still screen wakes the page 22 times a second,
// not 60. What a step drew is put into the canvas at the next browser frame, asked for only
// then.
let stepTimer = 0;
let stepAt = Infinity;  // performance.now() when the timer fires
let showRequest = 0;
let unshown = null;  // the rectangle drawn since the last browser frame: [left, top, right, bottom]

function step() {
  stepTimer = 0;
  stepAt = Infinity;
  korvane.framesRun += 1;
  const ms = program.module._korvane_frame();
  if (ms >= 0) stepIn(ms);
}

function stepIn(ms) {
  const at = performance.now() + ms;
  if (stepTimer && stepAt <= at) return;
  clearTimeout(stepTimer);
  stepAt = at;
  stepTimer = setTimeout(step, ms);
}

function stopFrames() {
  clearTimeout(stepTimer);
  stepTimer = 0;
  stepAt = Infinity;
}

function frameView(memory, rgba) {
  return new ImageData(new Uint8ClampedArray(memory, rgba, FRAME_W * FRAME_H * 4), FRAME_W,
    FRAME_H);
}

function show() {
  showRequest = 0;
  // The memory may have grown since the draw, which leaves the old view empty.
  const heap = program.module && program.module.HEAPU8;
  if (frameImage.data.length === 0 && heap) frameImage = frameView(heap.buffer, frameRgba);
  if (frameImage.data.length === 0) return;  // shown at the next draw
  const [left, top, right, bottom] = unshown;
  unshown = null;
  context.putImageData(frameImage, 0, 0, left, top, right - left, bottom - top);
}

// The program stays, silent and still, taking no more input (korvane.ended).
export function stopProgram() {
  stopFrames();
  audioReset();
}

const page = {
  drawRect(memory, rgba, x, y, width, height) {
    if (korvane.firstFrameAt === null) korvane.firstFrameAt = performance.now();
    korvane.rowsDrawn += height;
    // Made again only when the memory grew, which leaves the old view empty.
    if (frameImage === null || frameImage.data.buffer !== memory ||
        frameImage.data.byteOffset !== rgba) {
      frameImage = frameView(memory, rgba);
    }
    frameRgba = rgba;
    if (unshown === null) {
      unshown = [x, y, x + width, y + height];
    } else {
      unshown = [Math.min(unshown[0], x), Math.min(unshown[1], y),
        Math.max(unshown[2], x + width), Math.max(unshown[3], y + height)];
    }
    if (!showRequest) showRequest = requestAnimationFrame(show);
  },
  audioOpen,
  audioWrite,
  audioReset,
  startFrames() {
    stepIn(0);
  },
  stepIn,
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

// The wasm's compile, started as soon as its bytes are in, while the tap card waits.
let compiled = null;

// Whether the downloaded files are a program at all, said as soon as they are in; the wasm
// starts compiling then.
export function checkProgram(script, wasm) {
  programMaker(script);
  if (!WebAssembly.validate(wasm)) throw new LoadFailure("korvane.wasm", "is damaged");
  compiled = { wasm, module: WebAssembly.compile(wasm) };
  compiled.module.catch(() => {});  // a failure is the instantiation's to report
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
      const module = compiled !== null && compiled.wasm === wasm ? compiled.module
        : WebAssembly.compile(wasm);
      module.then((made) => WebAssembly.instantiate(made, imports)
        .then((instance) => done(instance, made)))
        .catch(() => failed(new LoadFailure("korvane.wasm",
          "is not the program korvane.js was built with")));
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
