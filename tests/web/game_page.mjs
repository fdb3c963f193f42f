// SPDX-License-Identifier: MIT
// The game page played as a player plays it: opened at a viewport, started from its card,
// tapped through the canvas at frame pixels, read through window.korvane.state().
import { watchConsole } from "./support.mjs";

const CELL_CENTRES = [0, 1, 2, 3, 4, 5, 6, 7, 8].map((i) => [40 + 80 * (i % 3), 80 + 80 * Math.floor(i / 3)]);
export const TWO_PLAYERS = [23, 240];
export const EASY = [83, 240];
export const MEDIUM = [143, 240];
export const START = [120, 285];
export const CLOSE = [226, 12];
const NEXT_ROUND = [120, 300];
// The mode each mode button chooses, as the state line gives it.
const MODE_OF = new Map([[TWO_PLAYERS, 0], [EASY, 1], [MEDIUM, 2]]);

// A phone in Chromium's emulation: touch, portrait, device scale factor 3.
export const PHONE = {
  viewport: { width: 393, height: 851 },
  screen: { width: 393, height: 851 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
    "Chrome/156.0.0.0 Mobile Safari/537.36",
};

// Every line the live region is given, in order, as window.liveRegion (an init script), and
// whether the game ran (took keys) as each came, as window.liveRegionRunning.
export function watchLiveRegion() {
  window.liveRegion = [];
  window.liveRegionRunning = [];
  new MutationObserver((records) => {
    for (const record of records) {
      if (record.target.id !== "announce") continue;
      for (const node of record.addedNodes) {
        window.liveRegion.push(node.textContent);
        const state = window.korvane && window.korvane.state();
        window.liveRegionRunning.push(state ? JSON.parse(state).running : null);
      }
    }
  }).observe(document, { childList: true, subtree: true });
}

// The live region's lines as sentences: what one task said goes in one line, joined.
export const sentences = (lines) => lines.join(". ").split(". ");

// from: a page to come from, so that going back from the game has somewhere to go.
export async function openGame(context, serverUrl, { query = "", touch = false, from = null } = {}) {
  const page = await context.newPage();
  const said = watchConsole(page);
  if (from) await page.goto(from);
  await page.goto(`${serverUrl}/index.html${query}`);
  const game = {
    page,
    said,
    // Makes the page hidden or shown, as switching apps or turning the screen off does.
    async setVisibility(state) {
      await page.evaluate((s) => {
        Object.defineProperty(document, "visibilityState", { value: s, configurable: true });
        Object.defineProperty(document, "hidden", { value: s === "hidden", configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      }, state);
    },
    async start() {
      await page.waitForSelector("#play", { state: "visible" });
      if (touch) await page.tap("#play");
      else await page.click("#play");
      await page.waitForFunction(() => window.korvane.started === true);
    },
    async state() {
      const line = await page.evaluate(() => window.korvane.state());
      return line ? JSON.parse(line) : null;
    },
    // Waits until the state passes the test; the last state seen.
    async waitFor(test, timeoutMs = 20000) {
      const until = Date.now() + timeoutMs;
      for (;;) {
        const state = await game.state();
        if (state && test(state)) return state;
        if (Date.now() > until) throw new Error(`state never came: ${JSON.stringify(state)}`);
        await page.waitForTimeout(50);
      }
    },
    // A pen-down and a pen-up on frame pixel (x, y), 50 ms apart, as a stylus tap.
    async tap([x, y]) {
      const box = await page.locator("#screen").boundingBox();
      const px = box.x + ((x + 0.5) * box.width) / 240;
      const py = box.y + ((y + 0.5) * box.height) / 320;
      if (touch) {
        await page.touchscreen.tap(px, py);
      } else {
        await page.mouse.click(px, py, { delay: 50 });
      }
    },
    // The selection screen, a tenth of a second of game time after it first showed: a pen-down
    // in the very tick it appears is not yet the screen's, and a slow page can land one there.
    async untilSelection() {
      const shown = await game.waitFor((s) => s.running === 1 && s.gameState === 0, 30000);
      return game.waitFor((s) => s.tick >= shown.tick + 100);
    },
    // Starts a match in mode (a mode button) and plays it to its end: mark 1 (and mark 2 in a
    // two-player match) by choose(cells, me). The last state of the match, before the
    // selection screen came back.
    // Taps a mode button until the game has taken it: on a loaded machine the selection screen
    // can still ignore the first tap after its state line says it runs.
    async chooseMode(mode) {
      for (let tries = 1; ; tries++) {
        await game.tap(mode);
        try {
          return await game.waitFor((s) => s.mode === MODE_OF.get(mode), 2000);
        } catch (error) {
          if (tries === 10) throw error;
        }
      }
    },
    async playMatch(mode, choose) {
      await game.chooseMode(mode);
      await game.tap(START);
      let last = await game.waitFor((s) => s.gameState === 1);
      for (;;) {
        const s = await game.state();
        if (s.gameState === 0) return last;
        last = s;
        const cells = [...s.board].map(Number);
        // A full board stays "playing" until the next frame step has seen the outcome.
        const open = cells.includes(0);
        if (open && s.gameState === 1 && (s.mode === 0 || s.markOneToMove === 1)) {
          const me = s.markOneToMove === 1 ? 1 : 2;
          await game.tap(CELL_CENTRES[choose(cells, me)]);
          // A tap inside the round's first half second is ignored: tried again.
          await game.waitFor((t) => t.board !== s.board || t.gameState !== 1, 1500).catch(() => {});
        } else if (s.gameState !== 1) {
          await page.waitForTimeout(600);
          await game.tap(NEXT_ROUND);
          await game.waitFor((t) => t.gameState !== s.gameState || t.board !== s.board, 1500)
            .catch(() => {});
        } else {
          await page.waitForTimeout(100);
        }
      }
    },
  };
  return game;
}

// Mark 1 along the top row, mark 2 in cells that never make a line first.
export function rowPlayer(cells, me) {
  const order = me === 1 ? [0, 1, 2, 6, 7, 5, 3, 4, 8] : [3, 4, 8, 6, 7, 5, 0, 1, 2];
  return order.find((i) => cells[i] === 0);
}

const LINES = [[0, 1, 2], [3, 4, 5], [6, 7, 8], [0, 3, 6], [1, 4, 7], [2, 5, 8], [0, 4, 8], [2, 4, 6]];
function winner(cells) {
  for (const [a, b, c] of LINES) {
    if (cells[a] !== 0 && cells[a] === cells[b] && cells[b] === cells[c]) return cells[a];
  }
  return 0;
}
function score(cells, me, toMove) {
  const won = winner(cells);
  if (won !== 0) return won === me ? 1 : -1;
  if (cells.every((c) => c !== 0)) return 0;
  let best = toMove === me ? -2 : 2;
  for (let i = 0; i < 9; ++i) {
    if (cells[i] !== 0) continue;
    cells[i] = toMove;
    const value = score(cells, me, 3 - toMove);
    cells[i] = 0;
    best = toMove === me ? Math.max(best, value) : Math.min(best, value);
  }
  return best;
}
// Perfect play: never loses.
export function bestPlayer(cells, me) {
  let best = -1;
  let bestValue = -2;
  for (let i = 0; i < 9; ++i) {
    if (cells[i] !== 0) continue;
    cells[i] = me;
    const value = score(cells, me, 3 - me);
    cells[i] = 0;
    if (value > bestValue) {
      bestValue = value;
      best = i;
    }
  }
  return best;
}
