// SPDX-License-Identifier: MIT
// The page played without a pointer: a game controller (a fake navigator.getGamepads) plays a
// whole match against the computer while the live region tells it, the arrows walk the
// focus, and axe-core finds nothing wrong with the page.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { describe, test } from "node:test";
import { sourceDir, serveAndBrowse } from "./support.mjs";
import { bestPlayer, openGame } from "./game_page.mjs";

const DESKTOP = { viewport: { width: 1280, height: 800 } };
const axePath = createRequire(`${sourceDir}/web/`).resolve("axe-core/axe.min.js");

// A standard-mapping pad whose buttons the test holds down for a few of the page's steps.
function fakePad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: "Test Pad (STANDARD GAMEPAD)", index: 0, connected: true,
    mapping: "standard", axes: [0, 0, 0, 0], buttons, timestamp: 0 };
  navigator.getGamepads = () => [pad];
  // The page polls a pad at its frame steps: a press lasts two of them, and so does the release.
  const steps = (n) => new Promise((resolve) => {
    const until = window.korvane.framesRun + n;
    const look = () => (window.korvane.framesRun >= until ? resolve() : setTimeout(look, 5));
    look();
  });
  window.testPad = {
    async press(index) {
      buttons[index].pressed = true;
      await steps(2);
      buttons[index].pressed = false;
      await steps(2);
    },
  };
}

const PAD = { up: 12, down: 13, left: 14, right: 15, a: 0, b: 1, start: 9 };

const run = serveAndBrowse();

describe("played without a pointer", () => {
  test("a pad alone plays a match at Easy, and the live region says every step", async () => {
    const context = await run.browser.newContext(DESKTOP);
    await context.addInitScript(fakePad);
    const game = await openGame(context, run.server.url);
    await game.start();
    await game.untilSelection();
    const press = (button) => game.page.evaluate((i) => window.testPad.press(i), PAD[button]);
    let cursor = 4;
    await press("left");  // the first press shows the focus, on Start
    await press("start");
    await game.waitFor((s) => s.gameState === 1);
    await game.page.waitForTimeout(600);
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
        // A tap inside the round's first half second is refused, as the pen's is: tried again.
        await game.waitFor((t) => t.board !== s.board || t.gameState !== 1, 3000)
          .catch(() => {});
      } else if (s.gameState !== 1) {
        await game.page.waitForTimeout(700);
        await press("a");  // the next round, or back to the selection screen
        await game.waitFor((t) => t.gameState !== s.gameState || t.board !== s.board, 3000)
          .catch(() => {});
      } else {
        await game.page.waitForTimeout(100);
      }
    }
    const after = await game.state();
    assert.equal(after.unlockedLevel, 2, "the pad's match was won");
    const said = await game.page.evaluate(() => window.korvane.announced);
    assert.equal(said[0], "Choose a scene, marks and a mode");
    for (const words of ["Start", "The board. Crosses to move", "Crosses win the match. 3 to",
      "Medium is open"]) {
      assert.ok(said.some((line) => line.startsWith(words)), `"${words}" in ${said.join(" | ")}`);
    }
    assert.ok(said.some((line) => /^Crosses in the [a-z ]+\. Noughts to move$/.test(line)));
    assert.ok(said.some((line) => /^Noughts in the [a-z ]+/.test(line)), "the computer's moves");
    assert.ok(said.some((line) => /^(Crosses|Noughts) win the round\. \d to \d$|^A draw/.test(line)));
    assert.ok(said.some((line) => /^(top|left|right|bottom|centre)[a-z ]*, (empty|crosses|noughts)$/
      .test(line)), "the cursor's cells");
    assert.equal(await game.page.textContent("#announce"), said.at(-1));
    assert.equal(await game.page.getAttribute("#announce", "aria-live"), "polite");
    assert.match(await game.page.textContent("#pad-help"), /^Test Pad \(STANDARD GAMEPAD\): /);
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
    assert.deepEqual(said.slice(1, 5), ["Start", "Easy", "Noughts as spinning noughts",
      "Two players"], "the open mark nearest Easy, then on in reading order");
    await game.page.keyboard.press("ArrowRight");  // Easy
    await game.page.keyboard.press("ArrowRight");  // past the locked modes: Start
    // Enter goes once the focus is seen on Start, so that a failure says where it stood.
    const onStart = await game.page.waitForFunction(
      () => window.korvane.announced.length >= 7 && window.korvane.announced.at(-1) === "Start",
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
    // The page's buttons are reached with Tab, each showing that it has the focus.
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
