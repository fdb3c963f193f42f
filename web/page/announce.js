// SPDX-License-Identifier: MIT
// The game's own events (the ones --trace writes) put into words for a screen reader, in a
// polite live region: the screens, the focus of the keys and pads, what a press chose or why
// the game refused it, each move and whose turn it is, each round's start, result and score,
// the match's result and what it opened. What a cell holds, what is chosen and what is locked
// are read from the game's state as each event comes, never from a copy of it.
import { $, korvane, program } from "./record.js";
import { INPUT } from "./input-codes.js";

const MARKS = ["", "Crosses", "Noughts"];
const CELLS = ["top left", "top", "top right", "left", "centre", "right", "bottom left",
  "bottom", "bottom right"];
// The selection screen's choices in reading order, as the events name them.
const CHOICE_ORDER = ["sky", "ocean", "sand", "x", "starfish", "scorpion", "o", "clam", "cactus",
  "two-players", "easy", "medium", "hard", "start", "close"];
const CHOICES = {
  sky: "Sky scene", ocean: "Ocean scene", sand: "Sand scene",
  x: "Crosses as spinning crosses", starfish: "Crosses as starfish", scorpion: "Crosses as scorpions",
  o: "Noughts as spinning noughts", clam: "Noughts as clams", cactus: "Noughts as cacti",
  "two-players": "Two players", easy: "Easy", medium: "Medium", hard: "Hard",
  start: "Start", close: "Close the game",
};
const FIRST_MODE = CHOICE_ORDER.indexOf("two-players");
const START = CHOICE_ORDER.indexOf("start");
const LEVELS = ["", "Easy", "Medium", "Hard"];
const LINES = [[0, 1, 2], [3, 4, 5], [6, 7, 8], [0, 3, 6], [1, 4, 7], [2, 5, 8], [0, 4, 8],
  [2, 4, 6]];
const ROUNDS_TO_WIN = 3;
const KEPT = 20;  // korvane.announced keeps the last few, for tests and bug reports
const SHOWN = 4;  // the live region the last few, each read as it is added

// The game's state line as it is now, or null before the program runs.
function gameState() {
  const line = program.module ? program.module.ccall("korvane_state", "string", [], []) : null;
  return line ? JSON.parse(line) : null;
}

const cellsOf = (state) => [...state.board].map(Number);
const scoreOf = (one, two) => `Crosses ${one}, noughts ${two}`;

function decided(cells) {
  const line = LINES.some(([a, b, c]) => cells[a] !== 0 && cells[a] === cells[b] &&
    cells[b] === cells[c]);
  return line || cells.every((cell) => cell !== 0);
}

// The level that opens a choice, as the game locks them: the middle column and Medium at 2,
// the right column and Hard at 3.
function levelNeeded(index) {
  if (index < FIRST_MODE) return (index % 3) + 1;
  const mode = CHOICE_ORDER[index];
  return mode === "medium" ? 2 : mode === "hard" ? 3 : 1;
}
const lockedWords = (index) =>
  `${CHOICES[CHOICE_ORDER[index]]}, locked: win at ${LEVELS[levelNeeded(index) - 1]} to open it`;

function chosen(index, state) {
  if (index < FIRST_MODE) {
    const picked = [state.backgroundChoice, state.markOneChoice, state.markTwoChoice];
    return picked[Math.floor(index / 3)] === index % 3;
  }
  return index < START && state.mode === index - FIRST_MODE;
}

// What the selection screen says of the levels still locked.
function lockedLevels(level) {
  if (level <= 1) return "Medium and Hard are locked: a win at Easy opens Medium, one at Medium Hard";
  if (level === 2) return "Hard is locked: a win at Medium opens it";
  return null;
}

// Per page: the round of the match under way; the choice the focus last stood on (null once
// the pen has hidden it) and the last step of the keys or pads, for the locked choices a step
// passed over; whether the keys were told yet.
const heard = { round: 1, focused: null, step: null, keysTold: false };
const SIDEWAYS = new Set([INPUT.keyLeft, INPUT.keyRight, INPUT.padLeft, INPUT.padRight]);
const STEPS = new Set([...SIDEWAYS, INPUT.keyUp, INPUT.keyDown, INPUT.padUp, INPUT.padDown]);

// Each of the page's inputs, as it goes to the program.
export function noteInput(kind) {
  if (STEPS.has(kind)) heard.step = kind;
  else if (kind === INPUT.down) heard.focused = null;
}

function selectionWords(state) {
  const said = ["Choose a scene, marks and a mode"];
  if (!heard.keysTold) {
    heard.keysTold = true;
    said.push("Arrows move, Enter chooses");
  }
  const locked = lockedLevels(state.unlockedLevel);
  if (locked) said.push(locked);
  return said.join(". ");
}

function focusWords(event, state) {
  if (event.cell !== undefined) {
    const mark = cellsOf(state)[event.cell];
    return `${CELLS[event.cell]}, ${mark ? MARKS[mark].toLowerCase() : "empty"}`;
  }
  const index = CHOICE_ORDER.indexOf(event.choice);
  if (index < 0) return event.choice;
  const said = [];
  // A step sideways passes over what is locked: each is named, with what opens it.
  if (heard.focused !== null && SIDEWAYS.has(heard.step)) {
    const [from, to] = [Math.min(heard.focused, index), Math.max(heard.focused, index)];
    for (let c = from + 1; c < to; ++c) {
      if (levelNeeded(c) > state.unlockedLevel) said.push(lockedWords(c));
    }
    if (heard.focused > index) said.reverse();
  }
  heard.focused = index;
  said.push(`${CHOICES[event.choice]}${chosen(index, state) ? ", chosen" : ""}`);
  return said.join(". ");
}

function roundWords(event) {
  const score = scoreOf(event.scoreOne, event.scoreTwo);
  if (event.winner === 0) return `A draw. ${score}`;
  const match = Math.max(event.scoreOne, event.scoreTwo) >= ROUNDS_TO_WIN;
  return `${MARKS[event.winner]} win the ${match ? "match" : "round"}. ${score}`;
}

// The words of an event, or null for one that is heard already (sounds, tunes) or not yet.
function words(event, state) {
  switch (event.event) {
    case "screen":
      heard.focused = null;
      if (event.name === "selection") return null;  // said once the screen takes keys
      heard.round = 1;
      return `The board. Round 1. ${MARKS[state.markOneToMove ? 1 : 2]} begin`;
    case "new-round":
      heard.round += 1;
      return `Round ${heard.round}. ${MARKS[event.starts]} begin`;
    case "focus":
      return focusWords(event, state);
    case "choose":
      return `${CHOICES[event.choice] || event.choice} chosen`;
    case "refused":
      return event.why === "taken" ? "Taken" : "Wait";
    case "move": {
      const said = `${MARKS[event.mark]} in the ${CELLS[event.cell]}`;
      return decided(cellsOf(state)) ? said : `${said}. ${MARKS[3 - event.mark]} to move`;
    }
    case "round":
      return roundWords(event);
    case "unlock":
      return `${LEVELS[event.level]} is open`;
    default:
      return null;
  }
}

// What is said within one task goes to the region as one line, in order; each line is a node
// of its own, added after the ones before, so that a screen reader reads every one (a repeat
// too) rather than only the last change of one node.
let pending = [];
function flush() {
  const region = $("announce");
  const item = document.createElement("p");
  item.textContent = pending.join(". ");
  pending = [];
  region.append(item);
  while (region.childElementCount > SHOWN) region.firstElementChild.remove();
}

export function say(text) {
  korvane.announced.push(text);
  if (korvane.announced.length > KEPT) korvane.announced.splice(0, korvane.announced.length - KEPT);
  if (pending.length === 0) queueMicrotask(flush);
  pending.push(text);
}

// The selection screen is said once it takes keys: at the start the game enters it behind the
// logos, which take none.
let selectionWatch = 0;
function sayWhenSelectionRuns() {
  clearInterval(selectionWatch);
  const trySay = () => {
    const state = korvane.ended ? null : gameState();
    if (!state || state.gameState !== 0) {
      clearInterval(selectionWatch);
    } else if (state.running === 1) {
      clearInterval(selectionWatch);
      say(selectionWords(state));
    }
  };
  selectionWatch = setInterval(trySay, 100);
  trySay();
}

export function announce(line) {
  let event;
  try {
    event = JSON.parse(line);
  } catch {
    return;
  }
  const state = gameState();
  if (!state) return;
  if (event.event === "screen" && event.name === "selection") sayWhenSelectionRuns();
  const said = words(event, state);
  if (said) say(said);
}
