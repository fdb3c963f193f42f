// SPDX-License-Identifier: MIT
// The program's message boxes as the page's dialog, the end card after them, and what the page
// says itself: a file that would not load (with "Try again"), progress that cannot be kept.
import { $, korvane } from "./record.js";

// Script mode keeps the messages for the test and shows nothing.
let quiet = false;
export function keepCardsQuiet() {
  quiet = true;
}

function showDialog(caption, text, { retry }) {
  $("start").hidden = true;
  $("dialog-caption").textContent = caption;
  $("dialog-text").textContent = text;
  $("dialog-ok").hidden = retry;
  $("dialog-retry").hidden = !retry;
  $("dialog").hidden = false;
  $(retry ? "dialog-retry" : "dialog-ok").focus();
}

export function showMessage(caption, text) {
  korvane.messages.push(`${caption}: ${text}`);
  if (!quiet) showDialog(caption, text, { retry: false });
}

// A file of the page that could not be had, or a program that stopped: nothing runs any more,
// so the dialog's one button starts the page again.
export function showFailure(error) {
  korvane.failed = String(error && error.message ? error.message : error);
  korvane.messages.push(korvane.failed);
  korvane.ended = true;
  if (quiet) return;
  $("end").hidden = true;
  showDialog("Korvane could not start", `${korvane.failed}.`, { retry: true });
}

// The end card waits for an open message to be answered, as the program's end follows it. A
// game that ended on a fault offers to start again rather than thanking the player.
let endPending = false;
let endCode = 0;
export function showEnd(code = endCode) {
  endCode = code;
  endPending = !$("dialog").hidden;
  if (endPending) return;
  // The last frame drawn may show the close button still held down: the card stands on black.
  $("screen").getContext("2d").clearRect(0, 0, 240, 320);
  $("end-text").textContent = code === 0 ? "Thanks for playing Korvane" : "Korvane stopped";
  $("again").textContent = code === 0 ? "Play again" : "Try again";
  $("end").hidden = false;
  $("again").focus();
}

// The game went on in another tab; "Play here" takes it back.
export function showHandedOver() {
  $("start").hidden = true;
  $("elsewhere").hidden = true;
  $("dialog").hidden = true;
  $("screen").getContext("2d").clearRect(0, 0, 240, 320);
  $("end-text").textContent = "Korvane is now playing in another tab";
  $("again").textContent = "Play here";
  $("end").hidden = false;
}

// Once, quietly, under the frame: a browser that refuses the page its storage.
export function showProgressNotKept() {
  if (quiet || !$("notice").hidden) return;
  $("notice").hidden = false;
}

export function connectCards(startAgain) {
  $("dialog-ok").addEventListener("click", () => {
    $("dialog").hidden = true;
    if (endPending) showEnd();
  });
  $("dialog-retry").addEventListener("click", startAgain);
  $("again").addEventListener("click", startAgain);
}
