// SPDX-License-Identifier: MIT
// The phone's part: full screen, the screen kept on during a match, the back gesture.
import { $, korvane } from "./record.js";
import { INPUT } from "./input-codes.js";
import { input } from "./program.js";

const standalone = window.matchMedia("(display-mode: standalone)").matches ||
  window.navigator.standalone === true;

export async function toggleFullscreen() {
  if (!document.fullscreenEnabled) return;
  try {
    if (document.fullscreenElement) {
      await document.exitFullscreen();
    } else {
      await document.documentElement.requestFullscreen({ navigationUI: "hide" });
      if (screen.orientation && screen.orientation.lock) {
        await screen.orientation.lock("portrait").catch(() => {});
      }
    }
  } catch (e) {
    // The browser said no; the page plays on as it is.
  }
}

export function connectFullscreen() {
  const button = $("fullscreen");
  if (!document.fullscreenEnabled || standalone) return;
  button.hidden = false;
  button.addEventListener("click", () => {
    button.blur();
    toggleFullscreen();
  });
}

const match = { playing: false, wakeLock: null, ignoreNextPop: false };
korvane.wakeLocked = () => match.wakeLock !== null;

async function holdScreenOn() {
  if (match.wakeLock || !navigator.wakeLock || document.visibilityState !== "visible") return;
  try {
    const lock = await navigator.wakeLock.request("screen");
    if (!match.playing || document.visibilityState !== "visible") {
      lock.release();
      return;
    }
    match.wakeLock = lock;
    lock.addEventListener("release", () => {
      if (match.wakeLock === lock) match.wakeLock = null;
    });
  } catch (e) {
    match.wakeLock = null;
  }
}

function letScreenSleep() {
  if (match.wakeLock) match.wakeLock.release();
  match.wakeLock = null;
}

// A match pushes one history entry, so that the back gesture on the game screen is the back
// button; on the selection screen back leaves the page as usual.
function watchMatch() {
  if (korvane.ended) {
    letScreenSleep();
    // The match's history entry goes too, so that one back gesture leaves the end card.
    if (match.playing && history.state && history.state.korvaneMatch) {
      match.ignoreNextPop = true;
      history.back();
    }
    match.playing = false;
    return;
  }
  const line = korvane.state();
  if (!line) return;
  const playing = JSON.parse(line).gameState !== 0;
  if (playing && !match.playing) {
    history.pushState({ korvaneMatch: true }, "");
    holdScreenOn();
  } else if (!playing && match.playing) {
    letScreenSleep();
    if (history.state && history.state.korvaneMatch) {
      match.ignoreNextPop = true;
      history.back();
    }
  }
  match.playing = playing;
}

export function connectMatchWatch() {
  window.addEventListener("popstate", () => {
    if (match.ignoreNextPop) {
      match.ignoreNextPop = false;
    } else if (match.playing) {
      input(INPUT.back);
    }
  });
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") letScreenSleep();
    else if (match.playing) holdScreenOn();
  });
}

export function startMatchWatch() {
  setInterval(watchMatch, 250);
}
