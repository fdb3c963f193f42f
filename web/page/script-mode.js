// SPDX-License-Identifier: MIT
// ?script=URL: a headless script run in the page on virtual time, as korvane --headless runs
// it, its state lines, shots and exit code collected in window.korvane. Its store is its own,
// empty at the start.
import { korvane } from "./record.js";
import { fetchBytes } from "./download.js";
import { keepCardsQuiet } from "./cards.js";
import { makeProgram } from "./program.js";
import { storage } from "./storage.js";

function bytesToDataUrl(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return `data:image/png;base64,${btoa(text)}`;
}

// ?level=N: the run starts with that level stored, as a script's header may ask.
function storeLevel(store, root, level) {
  const key = `${root}/SOFTWARE/Orrinworks/Korvane`;
  for (const part of [`${root}/SOFTWARE/`, `${root}/SOFTWARE/Orrinworks/`, `${key}/`]) {
    store.setItem(part, "");
  }
  store.setItem(`${key}/CurrentLevel`, `dword:${level.toString(16).padStart(8, "0")}\n`);
}

export async function runScript(params, scriptUrl, dataUrl) {
  keepCardsQuiet();
  // A package that cannot be had is a missing file, which the script's run reports as natively.
  const [script, program, wasm, data] = await Promise.all([fetchBytes(scriptUrl),
    fetchBytes("korvane.js"), fetchBytes("korvane.wasm"), fetchBytes(dataUrl).catch(() => null)]);
  const root = "korvane-script/registry";
  const store = storage();
  for (const name of Object.keys(store || {})) {
    if (name.startsWith(`${root}/`)) store.removeItem(name);
  }
  const level = Number(params.get("level"));
  if (level > 0) storeLevel(store, root, level);
  const module = await makeProgram(program, wasm, (line) => korvane.lines.push(line),
    { endCard: false });
  if (data) module.FS.writeFile("/Data.pkg", data);
  module.FS.writeFile("/script.txt", script);
  const args = ["--headless", "--script", "/script.txt", "--start-tick", params.get("start-tick") || "0",
    "--shots", "/shots", "--data", "/Data.pkg", "--settings", root];
  if (params.has("timedemo")) args.push("--timedemo");
  const started = performance.now();
  module.callMain(args);
  korvane.runMs = performance.now() - started;
  const shots = module.FS.analyzePath("/shots").exists ? module.FS.readdir("/shots") : [];
  for (const name of shots) {
    if (!name.endsWith(".png")) continue;
    // The in-memory file system enforces the mode the program gave its file: made readable.
    module.FS.chmod(`/shots/${name}`, 0o644);
    korvane.shots[name.slice(0, -4)] = bytesToDataUrl(module.FS.readFile(`/shots/${name}`));
  }
  korvane.done = true;
}
