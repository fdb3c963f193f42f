// SPDX-License-Identifier: MIT
// The page's cards over the frame: "Tap to play", another tab's game, the program's message
// boxes and the page's own failures as its dialog, and the end card. One card shows at a time,
// its button focused; keys, pads and screen readers reach them as they reach any button. A
// failure, after which nothing runs, stays until "Try again".
import { $, korvane } from "./record.js";
import { say } from "./announce.js";

// Script mode keeps the messages for the test and shows nothing.
let quiet = false;
export function keepCardsQuiet() {
  quiet = true;
}

const cards = () => [...document.querySelectorAll(".card")];
const buttonsOf = (card) => [...card.querySelectorAll("button")]
  .filter((button) => !button.hidden && !button.disabled);

export function shownCard() {
  return cards().find((card) => !card.hidden) || null;
}

// Shows the card (an element id) alone, focusing focus (a button's id; else its first button),
// unless the page has failed: then the dialog that says so stays.
export function showCard(id, { focus = null } = {}) {
  if (korvane.failed && id !== "dialog") return false;
  for (const card of cards()) card.hidden = card.id !== id;
  const button = focus ? $(focus) : buttonsOf($(id))[0];
  if (button) button.focus();
  return true;
}

// A pad's A or Start: the shown card's focused button, else its first. False with no card.
export function pressCard() {
  const card = shownCard();
  if (!card) return false;
  const focused = buttonsOf(card).includes(document.activeElement) ? document.activeElement : null;
  const button = focused || buttonsOf(card)[0];
  if (button) button.click();
  return true;
}

// A pad's d-pad on a card: the focus to the card's next or previous button.
export function stepCardFocus(forward) {
  const card = shownCard();
  if (!card) return false;
  const buttons = buttonsOf(card);
  if (buttons.length === 0) return true;
  const at = buttons.indexOf(document.activeElement);
  const next = at < 0 ? 0 : (at + (forward ? 1 : buttons.length - 1)) % buttons.length;
  buttons[next].focus();
  return true;
}

function showDialog(caption, text, { retry }) {
  $("dialog-caption").textContent = caption;
  $("dialog-text").textContent = text;
  $("dialog-ok").hidden = retry;
  $("dialog-retry").hidden = !retry;
  showCard("dialog", { focus: retry ? "dialog-retry" : "dialog-ok" });
}

export function showMessage(caption, text) {
  korvane.messages.push(`${caption}: ${text}`);
  if (!quiet) showDialog(caption, text, { retry: false });
}

// A file of the page that could not be had, or a program that stopped: nothing runs any more,
// so the dialog's one button starts the page again. error.said, where given, is what the
// player reads in place of the message.
export function showFailure(error) {
  if (korvane.failed) return;
  const message = String(error && error.message ? error.message : error);
  korvane.failed = message;
  korvane.messages.push(message);
  korvane.ended = true;
  if (quiet) return;
  showDialog("Korvane could not start", `${(error && error.said) || message}.`, { retry: true });
}

// The end card waits for an open message to be answered, as the program's end follows it. A
// game that ended on a fault offers to start again rather than thanking the player.
let endPending = false;
let endCode = 0;
export function showEnd(code = endCode) {
  endCode = code;
  endPending = !$("dialog").hidden;
  if (endPending || korvane.failed) return;
  // The last frame drawn may show the close button still held down: the card stands on black.
  $("screen").getContext("2d").clearRect(0, 0, 240, 320);
  const text = code === 0 ? "Thanks for playing Korvane" : "Korvane stopped";
  $("end-text").textContent = text;
  $("again").textContent = code === 0 ? "Play again" : "Try again";
  showCard("end");
  say(text);
}

// The game went on in another tab; "Play here" takes it back.
export function showHandedOver() {
  $("screen").getContext("2d").clearRect(0, 0, 240, 320);
  const text = "Korvane is now playing in another tab";
  $("end-text").textContent = text;
  $("again").textContent = "Play here";
  if (showCard("end")) say(text);
}

// Once, quietly, under the frame: a browser that refuses the page its storage.
export function showProgressNotKept() {
  if (quiet || !$("notice").hidden) return;
  $("notice").hidden = false;
}

// "Try again" on the dialog is the page's first script's (page/boot.js): it starts the page
// again, and works before any module is in.
export function connectCards(startAgain) {
  $("dialog-ok").addEventListener("click", () => {
    $("dialog").hidden = true;
    if (endPending) showEnd();
  });
  $("again").addEventListener("click", startAgain);
}
