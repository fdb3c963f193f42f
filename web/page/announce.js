// SPDX-License-Identifier: MIT
// The game's own events (the ones --trace writes) put into words for a screen reader, in a
// polite live region: the screens, the focus of the keys and pads, each move and whose turn
// it is, each round's result and the score, the match's result and what it opened.
import { $, korvane } from "./record.js";

const MARKS = ["", "Crosses", "Noughts"];
const CELLS = ["top left", "top", "top right", "left", "centre", "right", "bottom left",
  "bottom", "bottom right"];
const CHOICES = {
  sky: "Sky scene", ocean: "Ocean scene", sand: "Sand scene",
  x: "Crosses as spinning crosses", starfish: "Crosses as starfish", scorpion: "Crosses as scorpions",
  o: "Noughts as spinning noughts", clam: "Noughts as clams", cactus: "Noughts as cacti",
  "two-players": "Two players", easy: "Easy", medium: "Medium", hard: "Hard",
  start: "Start", close: "Close the game",
};
const LEVELS = ["", "", "Medium", "Hard"];
const LINES = [[0, 1, 2], [3, 4, 5], [6, 7, 8], [0, 3, 6], [1, 4, 7], [2, 5, 8], [0, 4, 8],
  [2, 4, 6]];
const ROUNDS_TO_WIN = 3;

// The board as the moves have filled it, for whose turn it is and what a cell holds.
let board = new Array(9).fill(0);
let roundOver = false;

function decided() {
  const line = LINES.some(([a, b, c]) => board[a] !== 0 && board[a] === board[b] &&
    board[b] === board[c]);
  return line || board.every((cell) => cell !== 0);
}

function words(event) {
  switch (event.event) {
    case "screen":
      board = new Array(9).fill(0);
      roundOver = false;
      return event.name === "selection" ? "Choose a scene, marks and a mode"
        : "The board. Crosses to move";
    case "focus":
      if (event.cell !== undefined) {
        const mark = board[event.cell];
        return `${CELLS[event.cell]}, ${mark ? MARKS[mark].toLowerCase() : "empty"}`;
      }
      return CHOICES[event.choice] || event.choice;
    case "move": {
      if (roundOver) {  // the first move of a new round
        board = new Array(9).fill(0);
        roundOver = false;
      }
      board[event.cell] = event.mark;
      const said = `${MARKS[event.mark]} in the ${CELLS[event.cell]}`;
      return decided() ? said : `${said}. ${MARKS[3 - event.mark]} to move`;
    }
    case "round": {
      roundOver = true;
      const score = `${event.scoreOne} to ${event.scoreTwo}`;
      if (event.winner === 0) return `A draw. ${score}`;
      const match = Math.max(event.scoreOne, event.scoreTwo) >= ROUNDS_TO_WIN;
      return `${MARKS[event.winner]} win the ${match ? "match" : "round"}. ${score}`;
    }
    case "unlock":
      return `${LEVELS[event.level]} is open`;
    default:
      return null;  // sounds and tunes are heard already
  }
}

export function announce(line) {
  let event;
  try {
    event = JSON.parse(line);
  } catch {
    return;
  }
  const said = words(event);
  if (!said) return;
  korvane.announced.push(said);
  // A live region reads what changes in it; a new node each time, so that a repeat is read too.
  const region = $("announce");
  const item = document.createElement("p");
  item.textContent = said;
  region.replaceChildren(item);
}
