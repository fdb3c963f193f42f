// SPDX-License-Identifier: MIT
// ?script=URL: a headless script run in the page on virtual time, as korvane --headless runs
// it, its state lines, shots and exit code collected in window.korvane. It runs in a worker
// (script-worker.js), so that a long wait keeps the program busy but never the page. Its store
// is its own, empty at the start.
import { korvane } from "./record.js";
import { downloads, fetchBytes } from "./download.js";
import { keepCardsQuiet } from "./cards.js";

function bytesToDataUrl(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return `data:image/png;base64,${btoa(text)}`;
}

// The worker's run: each state line into korvane.lines as it comes; resolves at its end.
function runInWorker(files) {
  const worker = new Worker(new URL("./script-worker.js", import.meta.url));
  return new Promise((resolve, reject) => {
    worker.addEventListener("message", ({ data }) => {
      if ("line" in data) korvane.lines.push(data.line);
      else if ("message" in data) korvane.messages.push(data.message);
      else if ("failed" in data) reject(new Error(data.failed));
      else if ("done" in data) resolve(data.done);
    });
    worker.addEventListener("error", (event) => {
      event.preventDefault();
      reject(new Error(`script-worker.js: ${event.message || "could not run"}`));
    });
    worker.postMessage(files, [files.script, files.program, files.wasm, files.data].filter(Boolean));
  }).finally(() => worker.terminate());
}

export async function runScript(params, scriptUrl) {
  keepCardsQuiet();
  for (const card of document.querySelectorAll(".card")) card.hidden = true;
  // A package that cannot be had is a missing file, which the script's run reports as natively.
  const [script, program, wasm, data] = await Promise.all([fetchBytes(scriptUrl),
    downloads.program, downloads.wasm, downloads.data.catch(() => null)]);
  const root = "korvane-script/registry";
  const args = ["--headless", "--script", "/script.txt", "--start-tick", params.get("start-tick") || "0",
    "--shots", "/shots", "--data", "/Data.pkg", "--settings", root];
  if (params.has("timedemo")) args.push("--timedemo");
  // Each download is a buffer of its own, handed to the worker whole.
  const buffer = (bytes) => (bytes ? bytes.buffer : null);
  const { exitCode, runMs, shots } = await runInWorker({ script: buffer(script),
    program: buffer(program), wasm: buffer(wasm), data: buffer(data), args, root,
    level: Number(params.get("level")) || 0 });
  korvane.exitCode = exitCode;
  korvane.ended = true;
  korvane.runMs = runMs;
  for (const [name, bytes] of Object.entries(shots)) korvane.shots[name] = bytesToDataUrl(bytes);
  korvane.done = true;
}
