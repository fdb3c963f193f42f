// SPDX-License-Identifier: MIT
// The program's message boxes as the page's dialog, and the end card after them.
import { $, korvane } from "./record.js";

// Script mode keeps the messages for the test and shows nothing.
let quiet = false;
export function keepCardsQuiet() {
  quiet = true;
}

export function showMessage(caption, text) {
  korvane.messages.push(`${caption}: ${text}`);
  if (quiet) return;
  $("dialog-caption").textContent = caption;
  $("dialog-text").textContent = text;
  $("dialog").hidden = false;
}

// The end card waits for an open message to be answered, as the program's end follows it.
let endPending = false;
export function showEnd() {
  endPending = !$("dialog").hidden;
  if (!endPending) $("end").hidden = false;
}

export function connectCards() {
  $("dialog-ok").addEventListener("click", () => {
    $("dialog").hidden = true;
    if (endPending) showEnd();
  });
  $("again").addEventListener("click", () => location.reload());
}
