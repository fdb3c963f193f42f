// SPDX-License-Identifier: MIT
// The page around the game: fetches the program and Data.pkg at once under one progress bar,
// starts the program on the "Tap to play" card (browsers start sound only after a gesture), and
// from then on the program runs on the browser's frames and events. A file that cannot be had
// ends in the page's dialog with "Try again", never in a dead card. With ?script=URL it instead
// runs a headless script on virtual time (script-mode.js).
import { $, korvane } from "./record.js";
import { connectCards, showFailure, showHandedOver } from "./cards.js";
import { connectControls } from "./controls.js";
import { STALL_MS, fetchBytes } from "./download.js";
import { keepFitted } from "./layout.js";
import { registerServiceWorker, watchServiceWorker } from "./offline.js";
import { connectFullscreen, connectMatchWatch, startMatchWatch } from "./phone.js";
import { connectPads } from "./pads.js";
import { checkProgram, makeProgram, stopProgram } from "./program.js";
import { holdGame, takeGame } from "./one-tab.js";
import { runScript } from "./script-mode.js";
import { makeAudioContext } from "./sound.js";

const params = new URLSearchParams(location.search);
const scriptUrl = params.get("script");
const dataUrl = params.get("data") || "Data.pkg";
// How long a download may go without a byte; tests make it short.
const stallMs = Number(params.get("stall-ms")) || STALL_MS;

// The three downloads, each reporting to one bar.
function downloadAll() {
  const parts = [];
  const show = () => {
    const known = parts.filter((p) => p.length > 0);
    const length = known.reduce((sum, p) => sum + p.length, 0);
    if (length > 0) $("progress").value = known.reduce((sum, p) => sum + p.received, 0) / length;
  };
  const download = (url) => {
    const part = { received: 0, length: 0 };
    parts.push(part);
    return fetchBytes(url, { stallMs, onProgress: (received, length) => {
      Object.assign(part, { received, length });
      show();
    } });
  };
  return Promise.all([download("korvane.js"), download("korvane.wasm"), download(dataUrl)]);
}

// Another tab took the game: this one stops where it is.
function handedOver() {
  stopProgram();
  korvane.ended = true;
  korvane.handedOver = true;
  showHandedOver();
}

// The tap that starts the game; in a second tab, the choice to play here instead (a tap too),
// which stops the tab that played.
async function tapToPlay() {
  if (await holdGame(handedOver)) {
    $("start").hidden = false;
    korvane.readyAt = performance.now();
    await new Promise((resolve) => $("play").addEventListener("click", resolve, { once: true }));
    return;
  }
  $("elsewhere").hidden = false;
  korvane.readyAt = performance.now();
  $("play-here").focus();
  await new Promise((resolve) => $("play-here").addEventListener("click", resolve, { once: true }));
  $("elsewhere").hidden = true;
  $("start").hidden = false;
  await takeGame(handedOver);
}

async function play() {
  watchServiceWorker();
  connectFullscreen();
  // The card shows at once; the files come in behind it, and a tap waits for the rest.
  const downloads = downloadAll().then((files) => {
    checkProgram(files[0], files[1]);
    $("progress").hidden = true;
    korvane.dataSize = files[2].length;
    return files;
  });
  // A failed download says so at once, tapped or not.
  downloads.catch(showFailure);
  await tapToPlay();
  if (korvane.ended) return;
  korvane.tappedAt = performance.now();
  $("play").textContent = "Loading…";
  $("play").disabled = true;
  makeAudioContext();
  let files;
  try {
    files = await downloads;
  } catch (e) {
    return;  // already shown
  }
  if (korvane.ended) return;  // handed over while the files came in
  const [script, wasm, data] = files;
  const module = await makeProgram(script, wasm, () => {});
  module.FS.writeFile("/Data.pkg", data);
  connectControls();
  connectPads();
  module.callMain(["--data", "/Data.pkg"]);
  $("start").hidden = true;
  korvane.started = true;
  startMatchWatch();
  registerServiceWorker();
}

keepFitted();
connectCards(() => location.reload());
connectMatchWatch();
(scriptUrl ? runScript(params, scriptUrl, dataUrl) : play()).catch((error) => {
  showFailure(error);
  korvane.done = true;
});
