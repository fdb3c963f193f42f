// SPDX-License-Identifier: MIT
// The page around the game: the program and Data.pkg come in under the start card's bar (their
// downloads began with the page itself, page/boot.js), the program starts on the "Tap to play"
// card (browsers start sound only after a gesture), and from then on it runs on the browser's
// frames and events. A file that cannot be had, or a Data.pkg that did not arrive whole, ends
// in the page's dialog with "Try again", never in a dead card. With ?script=URL it instead runs
// a headless script on virtual time (script-mode.js).
import { $, korvane } from "./record.js";
import { connectCards, showCard, showFailure, showHandedOver } from "./cards.js";
import { connectControls } from "./controls.js";
import { downloads, startedBefore } from "./download.js";
import { keepFitted } from "./layout.js";
import { registerServiceWorker, watchServiceWorker } from "./offline.js";
import { connectFullscreen, connectMatchWatch, startMatchWatch } from "./phone.js";
import { connectPads } from "./pads.js";
import { checkProgram, makeProgram, packageFault, stopProgram } from "./program.js";
import { holdGame, takeGame } from "./one-tab.js";
import { runScript } from "./script-mode.js";
import { makeAudioContext } from "./sound.js";

const params = new URLSearchParams(location.search);
const scriptUrl = params.get("script");
const boot = startedBefore();

// Another tab took the game: this one stops where it is.
function handedOver() {
  stopProgram();
  korvane.ended = true;
  korvane.handedOver = true;
  showHandedOver();
}

const clicked = (id) => new Promise((resolve) => {
  $(id).addEventListener("click", resolve, { once: true });
});

// The tap that starts the game (perhaps made before this script came); in a second tab, the
// choice to play here instead (a tap too), which stops the tab that played.
async function tapToPlay() {
  if (await holdGame(handedOver)) {
    korvane.readyAt = performance.now();
    if (!boot.tapped) await clicked("play");
    return;
  }
  korvane.readyAt = performance.now();
  if (!showCard("elsewhere", { focus: "play-here" })) return;
  await clicked("play-here");
  showCard("start", { focus: "play" });
  await takeGame(handedOver);
}

// A package the program cannot read is a download that went wrong, not a game to re-install.
function checkData() {
  const fault = packageFault("/Data.pkg");
  if (!fault) return true;
  showFailure(Object.assign(new Error(`Data.pkg: ${fault}`),
    { said: `The game's data did not arrive whole: Data.pkg is ${fault}` }));
  return false;
}

async function play() {
  watchServiceWorker();
  connectFullscreen();
  // The card shows from the page's first bytes; the files come in behind it, and a tap waits
  // for the rest.
  const files = Promise.all([downloads.program, downloads.wasm, downloads.data]).then((got) => {
    checkProgram(got[0], got[1]);
    $("progress").hidden = true;
    korvane.dataSize = got[2].length;
    return got;
  });
  // A failed download says so at once, tapped or not.
  files.catch(showFailure);
  await tapToPlay();
  if (korvane.ended) return;
  korvane.tappedAt = performance.now();
  $("play").textContent = "Loading…";
  $("play").disabled = true;
  makeAudioContext();
  let got;
  try {
    got = await files;
  } catch (e) {
    return;  // already shown
  }
  if (korvane.ended) return;  // handed over while the files came in
  const [script, wasm, data] = got;
  const module = await makeProgram(script, wasm, () => {});
  module.FS.writeFile("/Data.pkg", data);
  if (!checkData()) return;
  connectControls();
  module.callMain(["--data", "/Data.pkg"]);
  $("start").hidden = true;  // a message the program gave as it started stays
  korvane.started = true;
  startMatchWatch();
  registerServiceWorker();
}

if (!boot.failed) {
  keepFitted();
  connectCards(() => location.reload());
  connectMatchWatch();
  connectPads();
  (scriptUrl ? runScript(params, scriptUrl) : play()).catch((error) => {
    showFailure(error);
    korvane.done = true;
  });
}
