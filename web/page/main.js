// SPDX-License-Identifier: MIT
// The page around the game: fetches Data.pkg with a progress bar, starts the program on the
// "Tap to play" card (browsers start sound only after a gesture), and from then on the
// program runs on the browser's frames and events. With ?script=URL it instead runs a
// headless script on virtual time (script-mode.js).
import { $, korvane } from "./record.js";
import { connectCards } from "./cards.js";
import { connectControls } from "./controls.js";
import { fetchBytes } from "./download.js";
import { keepFitted } from "./layout.js";
import { registerServiceWorker, watchServiceWorker } from "./offline.js";
import { connectFullscreen, connectMatchWatch, startMatchWatch } from "./phone.js";
import { connectPads } from "./pads.js";
import { makeProgram } from "./program.js";
import { runScript } from "./script-mode.js";
import { makeAudioContext } from "./sound.js";

const params = new URLSearchParams(location.search);
const scriptUrl = params.get("script");
const dataUrl = params.get("data") || "Data.pkg";

async function play() {
  watchServiceWorker();
  connectFullscreen();
  // The card shows at once; the package comes in behind it, and a tap waits for the rest.
  $("start").hidden = false;
  korvane.readyAt = performance.now();
  const fetched = fetchBytes(dataUrl, (part) => {
    $("progress").value = part;
  }).then((bytes) => {
    $("progress").hidden = true;
    korvane.dataSize = bytes ? bytes.length : 0;
    return bytes;
  });
  await new Promise((resolve) => $("play").addEventListener("click", resolve, { once: true }));
  korvane.tappedAt = performance.now();
  makeAudioContext();
  const data = await fetched;
  $("start").hidden = true;
  const module = await makeProgram(() => {});
  // A package that could not be fetched is a missing file: the game says so as natively.
  if (data) module.FS.writeFile("/Data.pkg", data);
  connectControls();
  connectPads();
  module.callMain(["--data", "/Data.pkg"]);
  korvane.started = true;
  startMatchWatch();
  registerServiceWorker();
}

keepFitted();
connectCards();
connectMatchWatch();
(scriptUrl ? runScript(params, scriptUrl, dataUrl) : play()).catch((error) => {
  korvane.messages.push(String(error));
  korvane.failed = String(error);
  korvane.done = true;
});
