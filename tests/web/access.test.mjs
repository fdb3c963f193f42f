// SPDX-License-Identifier: MIT
// The page played without a pointer: a game controller (a fake navigator.getGamepads) plays a
// whole match against the computer while the live region tells it, the arrows walk the
// focus, and axe-core finds nothing wrong with the page.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { describe, test } from "node:test";
import { sourceDir, serveAndBrowse } from "./support.mjs";
import { bestPlayer, openGame, sentences, watchLiveRegion } from "./game_page.mjs";

const DESKTOP = { viewport: { width: 1280, height: 800 } };
const axePath = createRequire(`${sourceDir}/web/`).resolve("axe-core/axe.min.js");

// A pad the test plugs in (standard mapping, or another layout), whose buttons and axes it
// holds for a few of the page's frames.
function fakePad() {
  const frames = (n) => new Promise((resolve) => {
    const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  });
  let pads = [];
  navigator.getGamepads = () => pads;
  const tell = (type, gamepad) => window.dispatchEvent(Object.assign(new Event(type), { gamepad }));
  window.testPad = {
    plug(id, mapping) {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      this.pad = { id, index: 0, connected: true, mapping, axes: [0, 0, 0, 0], buttons, timestamp: 0 };
      pads = [this.pad];
      tell("gamepadconnected", this.pad);
    },
    unplug() {
      this.pad.connected = false;
      pads = [];
      tell("gamepaddisconnected", this.pad);
    },
    async press(index) {
      this.pad.buttons[index].pressed = true;
      await frames(3);
      this.pad.buttons[index].pressed = false;
      await frames(3);
    },
    async push(axis, value) {
      this.pad.axes[axis] = value;
      await frames(3);
      this.pad.axes[axis] = 0;
      await frames(3);
    },
  };
}

const PAD = { up: 12, down: 13, left: 14, right: 15, a: 0, b: 1, start: 9 };

const run = serveAndBrowse();

// A whole two-player match by the keyboard alone, each key with what the live region says after
// it: the locked modes passed over, the choices, each cell as the game holds it (empty on a new
// round, whatever the last round left there), a taken cell, presses that come too soon, every
// round's start and score, the match's end.
const LOCKED = ["Hard, locked: win at Medium to open it", "Medium, locked: win at Easy to open it"];
const KEYBOARD_MATCH = [
  [null, ["Choose a scene, marks and a mode", "Arrows move, Enter chooses",
    "Medium and Hard are locked: a win at Easy opens Medium, one at Medium Hard"]],
  ["ArrowLeft", ["Start"]],
  ["ArrowLeft", [...LOCKED, "Easy, chosen"]],
  ["ArrowLeft", ["Two players"]],
  ["Enter", ["Two players chosen"]],
  ["ArrowDown", ["Start"]],
  ["Enter", ["The board", "Round 1", "Crosses begin"]],
  ["ArrowUp", ["top, empty"]],  // from the centre, the focus being shown already
  ["Enter", ["Crosses in the top", "Noughts to move"]],
  ["ArrowLeft", ["top left, empty"]],
  ["Enter", ["Noughts in the top left", "Crosses to move"]],
  ["Enter", ["Taken"]],
  ["ArrowRight", ["top, crosses"]],
  ["ArrowDown", ["centre, empty"]],
  ["Enter", ["Crosses in the centre", "Noughts to move"]],
  ["ArrowLeft", ["left, empty"]],
  ["Enter", ["Noughts in the left", "Crosses to move"]],
  ["ArrowRight", ["centre, crosses"]],
  ["ArrowDown", ["bottom, empty"]],
  ["Enter", ["Crosses in the bottom", "Crosses win the round", "Crosses 1, noughts 0"]],
  ["Enter", ["Wait"]],  // the win ramp is still dimming the other marks
  ["next round", ["Round 2", "Noughts begin", "Wait"]],  // and Enter at once again
  ["ArrowUp", ["centre, empty"]],
  ["Enter", ["Noughts in the centre", "Crosses to move"]],
  ["ArrowUp", ["top, empty"]],
  ["Enter", ["Crosses in the top", "Noughts to move"]],
  ["ArrowLeft", ["top left, empty"]],
  ["Enter", ["Noughts in the top left", "Crosses to move"]],
  ["ArrowRight", ["top, crosses"]],
  ["ArrowRight", ["top right, empty"]],
  ["Enter", ["Crosses in the top right", "Noughts to move"]],
  ["ArrowDown", ["right, empty"]],
  ["ArrowDown", ["bottom right, empty"]],
  ["Enter", ["Noughts in the bottom right", "Noughts win the round", "Crosses 1, noughts 1"]],
  ["next round", ["Round 3", "Crosses begin", "Wait"]],
  ["Enter", ["Crosses in the bottom right", "Noughts to move"]],
  ["ArrowLeft", ["bottom, empty"]],
  ["Enter", ["Noughts in the bottom", "Crosses to move"]],
  ["ArrowUp", ["centre, empty"]],
  ["Enter", ["Crosses in the centre", "Noughts to move"]],
  ["ArrowUp", ["top, empty"]],
  ["Enter", ["Noughts in the top", "Crosses to move"]],
  ["ArrowLeft", ["top left, empty"]],
  ["Enter", ["Crosses in the top left", "Crosses win the round", "Crosses 2, noughts 1"]],
  ["next round", ["Round 4", "Noughts begin", "Wait"]],
  ["Enter", ["Noughts in the top left", "Crosses to move"]],
  ["ArrowDown", ["left, empty"]],
  ["Enter", ["Crosses in the left", "Noughts to move"]],
  ["ArrowUp", ["top left, noughts"]],
  ["ArrowRight", ["top, empty"]],
  ["Enter", ["Noughts in the top", "Crosses to move"]],
  ["ArrowDown", ["centre, empty"]],
  ["Enter", ["Crosses in the centre", "Noughts to move"]],
  ["ArrowDown", ["bottom, empty"]],
  ["Enter", ["Noughts in the bottom", "Crosses to move"]],
  ["ArrowUp", ["centre, crosses"]],
  ["ArrowRight", ["right, empty"]],
  ["Enter", ["Crosses in the right", "Crosses win the match", "Crosses 3, noughts 1"]],
  ["after the ramp", ["Choose a scene, marks and a mode",
    "Medium and Hard are locked: a win at Easy opens Medium, one at Medium Hard"]],
];

// Enter once the win ramp is over, times times in one go: a second comes inside the new round's
// first half second.
async function enterAfterTheRamp(game, times) {
  await game.waitFor((s) => s.gameState !== 1 && s.markFade === 125);
  await game.page.evaluate((n) => {
    for (let i = 0; i < n; ++i) window.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter" }));
  }, times);
}

describe("played without a pointer", () => {
  test("a two-player match by the keyboard, as the live region tells it", async () => {
    const context = await run.browser.newContext(DESKTOP);
    await context.addInitScript(watchLiveRegion);
    const game = await openGame(context, run.server.url);
    await game.start();
    await game.untilSelection();
    const heard = async () => sentences(await game.page.evaluate(() => window.liveRegion));
    const expected = [];
    for (const [key, said] of KEYBOARD_MATCH) {
      if (key === "next round") await enterAfterTheRamp(game, 2);
      else if (key === "after the ramp") await enterAfterTheRamp(game, 1);
      else if (key) await game.page.keyboard.press(key);
      expected.push(...said);
      const until = Date.now() + 10000;
      while ((await heard()).length < expected.length && Date.now() < until) {
        await game.page.waitForTimeout(20);
      }
      assert.deepEqual(await heard(), expected, `after ${key}`);
      // The new round takes presses once its first half second is over.
      if (key === "next round") await game.page.waitForTimeout(600);
    }
    assert.equal(await game.page.evaluate(() => window.liveRegionRunning[0]), 1,
      "the selection screen was said once it took keys, not behind the logos");
    const last = await game.state();
    assert.deepEqual([last.gameState, last.scoreOne], [0, 0], "back on the selection screen");
    // What the page keeps of it is the last few lines.
    const kept = await game.page.evaluate(() => window.korvane.announced);
    assert.ok(kept.length <= 20, `${kept.length} lines kept`);
    assert.deepEqual(sentences(kept), expected.slice(-sentences(kept).length));
    assert.deepEqual(game.said, []);
    await context.close();
  });

  test("a pad alone starts the game on its card, wins a match at Easy as the live region tells " +
    "it, and starts again from the end card", async () => {
    const context = await run.browser.newContext(DESKTOP);
    await context.addInitScript(fakePad);
    await context.addInitScript(watchLiveRegion);
    const game = await openGame(context, run.server.url);
    const { page } = game;
    const press = (button) => page.evaluate((i) => window.testPad.press(i), PAD[button]);
    const heard = async () => sentences(await page.evaluate(() => window.liveRegion));
    await page.waitForSelector("#play", { state: "visible" });
    await page.evaluate(() => window.testPad.plug("Test Pad (STANDARD GAMEPAD Vendor: 1234 " +
      "Product: 5678)", "standard"));
    const help = "Test Pad: the d-pad moves, A chooses, B goes back, Start starts";
    assert.equal(await page.textContent("#pad-help"), help);
    await press("a");  // "Tap to play"
    await page.waitForFunction(() => window.korvane.started === true);
    await game.untilSelection();
    let cursor = 4;
    await press("left");  // the first press shows the focus, on Start
    await press("start");
    await game.waitFor((s) => s.gameState === 1);
    await page.waitForTimeout(600);
    for (;;) {
      const s = await game.state();
      if (s.gameState === 0) break;
      const cells = [...s.board].map(Number);
      if (s.gameState === 1 && s.markOneToMove === 1 && cells.includes(0)) {
        const cell = bestPlayer(cells, 1);
        for (let r = Math.floor(cursor / 3); r !== Math.floor(cell / 3);) {
          await press(r < Math.floor(cell / 3) ? "down" : "up");
          r += r < Math.floor(cell / 3) ? 1 : -1;
        }
        for (let c = cursor % 3; c !== cell % 3;) {
          await press(c < cell % 3 ? "right" : "left");
          c += c < cell % 3 ? 1 : -1;
        }
        cursor = cell;
        await press("a");
        await game.waitFor((t) => t.board !== s.board || t.gameState !== 1, 3000).catch(() => {});
      } else if (s.gameState !== 1) {
        await game.waitFor((t) => t.markFade === 125 || t.gameState === 4, 3000).catch(() => {});
        await press("a");  // the next round, or back to the selection screen
        await game.waitFor((t) => t.gameState !== s.gameState || t.board !== s.board, 3000)
          .catch(() => {});
      } else {
        await page.waitForTimeout(100);
      }
    }
    assert.equal((await game.state()).unlockedLevel, 2, "the pad's match was won");
    const said = await heard();
    assert.equal(said[0], help);
    const won = said.findIndex((line) => line === "Crosses win the match");
    assert.ok(won > 0, said.join(" | "));
    assert.match(said[won + 1], /^Crosses 3, noughts [0-2]$/);
    assert.deepEqual(said.slice(won + 2, won + 5), ["Medium is open",
      "Choose a scene, marks and a mode", "Hard is locked: a win at Medium opens it"]);
    const rounds = said.filter((line) => /^Round \d$/.test(line));
    assert.deepEqual(rounds, rounds.map((_, i) => `Round ${i + 1}`), "each round said, in order");
    assert.ok(said.some((line) => /^Noughts in the [a-z ]+$/.test(line)), "the computer's moves");
    assert.ok(said.some((line) => /^(top|left|right|bottom|centre)[a-z ]*, (empty|crosses|noughts)$/
      .test(line)), "the cursor's cells");

    // Unplugged, the pad's help goes, and says so; plugged again, it plays on.
    await page.evaluate(() => window.testPad.unplug());
    assert.equal(await page.isVisible("#pad-help"), false);
    await page.evaluate(() => window.testPad.plug("Test Pad (STANDARD GAMEPAD)", "standard"));
    assert.ok((await heard()).includes("Test Pad unplugged"));
    // Up to the close button, A on it, and A on the end card's "Play again".
    for (let i = 0; i < 8 && (await heard()).at(-1) !== "Close the game"; ++i) await press("up");
    await press("a");
    await page.waitForSelector("#end", { state: "visible" });
    assert.equal((await heard()).at(-1), "Thanks for playing Korvane");
    assert.equal(await page.evaluate(() => document.activeElement.id), "again");
    const reloaded = page.waitForEvent("load");
    await page.evaluate((i) => {
      window.testPad.press(i);  // not waited for: the page goes
    }, PAD.a);
    await reloaded;
    await page.waitForSelector("#play", { state: "visible" });
    assert.deepEqual(game.said, []);
    await context.close();
  });

  test("a pad of another layout is told so, and moves the focus by its stick", async () => {
    const context = await run.browser.newContext(DESKTOP);
    await context.addInitScript(fakePad);
    await context.addInitScript(watchLiveRegion);
    const game = await openGame(context, run.server.url);
    await game.start();
    await game.untilSelection();
    await game.page.evaluate(() => window.testPad.plug("054c-0268-Old Pad", ""));
    assert.match(await game.page.textContent("#pad-help"),
      /^Old Pad: its buttons are laid out in a way the page does not know: its first stick/);
    for (let i = 0; i < 3; ++i) {  // shows the focus on Start, then on to Easy and Two players
      await game.page.evaluate(() => window.testPad.push(0, -1));
    }
    await game.page.waitForFunction(() => window.korvane.announced.at(-1) === "Two players");
    await game.page.evaluate(() => window.testPad.press(0));  // its first button is A
    await game.page.waitForFunction(() => window.korvane.announced.at(-1) === "Two players chosen");
    assert.equal((await game.state()).mode, 0);
    assert.deepEqual(game.said, []);
    await context.close();
  });

  test("the arrows walk the focus and Enter starts the match", async () => {
    const context = await run.browser.newContext(DESKTOP);
    const game = await openGame(context, run.server.url);
    await game.start();
    await game.untilSelection();
    for (const key of ["ArrowUp", "ArrowLeft", "ArrowUp", "ArrowRight"]) {
      await game.page.keyboard.press(key);
    }
    await game.page.waitForFunction(() => window.korvane.announced.length >= 5);
    const said = await game.page.evaluate(() => window.korvane.announced);
    assert.deepEqual(said.slice(1, 5), ["Start", [...LOCKED, "Easy, chosen"].join(". "),
      "Noughts as spinning noughts, chosen", ["Noughts as clams, locked: win at Easy to open it",
        "Noughts as cacti, locked: win at Medium to open it", "Two players"].join(". ")],
    "the open mark nearest Easy, then on in reading order, past the locked marks");
    await game.page.keyboard.press("ArrowRight");  // Easy
    await game.page.keyboard.press("ArrowRight");  // past the locked modes: Start
    // Enter goes once the focus is seen on Start, so that a failure says where it stood.
    const onStart = await game.page.waitForFunction(
      () => window.korvane.announced.length >= 7 && window.korvane.announced.at(-1).endsWith("Start"),
      null, { timeout: 20000 }).then(() => true, () => false);
    const where = await game.page.evaluate(() => ({ said: window.korvane.announced,
      focused: `${document.activeElement.tagName}#${document.activeElement.id}` }));
    assert.ok(onStart, JSON.stringify(where));
    await game.page.keyboard.press("Enter");
    await game.waitFor((s) => s.gameState === 1).catch((error) => {
      throw new Error(`${error.message} after ${JSON.stringify(where)}`);
    });
    await context.close();
  });

  test("axe-core finds nothing wrong on the card, the game, and the end card", async () => {
    const context = await run.browser.newContext(DESKTOP);
    const game = await openGame(context, run.server.url);
    const check = async (where) => {
      await game.page.addScriptTag({ path: axePath });
      const result = await game.page.evaluate(() => window.axe.run(document));
      const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(", ")}`);
      assert.deepEqual(found, [], where);
    };
    await game.page.waitForSelector("#play", { state: "visible" });
    await check("the Tap to play card");
    // The card's button has the focus from the start; the page's buttons are reached with Tab,
    // each showing that it has the focus.
    assert.equal(await game.page.evaluate(() => document.activeElement.id), "play");
    await game.page.keyboard.press("Shift+Tab");
    const reached = [];
    for (let i = 0; i < 4 && !reached.includes("play"); ++i) {
      await game.page.keyboard.press("Tab");
      const focused = await game.page.evaluate(() => ({
        id: document.activeElement.id,
        tag: document.activeElement.tagName,
        outline: getComputedStyle(document.activeElement).outlineStyle,
      }));
      assert.equal(focused.tag, "BUTTON", JSON.stringify(focused));
      assert.notEqual(focused.outline, "none", JSON.stringify(focused));
      reached.push(focused.id);
    }
    assert.ok(reached.includes("play"), reached.join(", "));
    await game.page.keyboard.press("Enter");
    await game.page.waitForFunction(() => window.korvane.started === true);
    await game.untilSelection();
    await check("the game");
    await game.tap([226, 12]);  // the close button
    await game.page.waitForSelector("#again", { state: "visible" });
    await check("the end card");
    await context.close();
  });
});
