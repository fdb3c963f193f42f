// SPDX-License-Identifier: MIT
// One tab plays at a time: a second tab offers to play there instead, and taking the game
// stops the first, whose end card says where the game went. Where two tabs play at once (a
// browser without Web Locks), the stored level still only rises.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { serveAndBrowse } from "./support.mjs";
import { EASY, MEDIUM, bestPlayer, openGame } from "./game_page.mjs";

const LEVEL_ITEM = "korvane/registry/SOFTWARE/Orrinworks/Korvane/CurrentLevel";

const run = serveAndBrowse();

// Frames the program steps over a while, the tab in front (a tab behind gets no frames):
// none once it has stopped.
async function framesIn(page, ms) {
  await page.bringToFront();
  const before = await page.evaluate(() => window.korvane.framesRun);
  await page.waitForTimeout(ms);
  return (await page.evaluate(() => window.korvane.framesRun)) - before;
}

async function playHere(game) {
  await game.page.bringToFront();
  await game.page.waitForSelector("#play-here", { state: "visible" });
  assert.equal(await game.page.isVisible("#play"), false, "no tap card beside it");
  await game.page.click("#play-here");
  await game.page.waitForFunction(() => window.korvane.started === true);
  await game.untilSelection();
}

async function handedOver(game) {
  await game.page.waitForSelector("#end", { state: "visible" });
  assert.equal(await game.page.textContent("#end-text"), "Korvane is now playing in another tab");
  assert.equal(await game.page.evaluate(() => document.activeElement.id), "again",
    "the card's button has the focus");
  assert.equal(await game.page.evaluate(() => window.korvane.handedOver), true);
  assert.equal(await framesIn(game.page, 300), 0, "the tab that gave the game away is still");
}

describe("two tabs", () => {
  test("the second offers to play there, and taking the game stops the first", async () => {
    const context = await run.browser.newContext({ viewport: { width: 1280, height: 800 } });
    const first = await openGame(context, run.server.url);
    await first.start();
    await first.untilSelection();

    const second = await openGame(context, run.server.url);
    await second.page.waitForSelector("#elsewhere", { state: "visible" });
    assert.match(await second.page.textContent("#elsewhere"), /Korvane is open in another tab/);
    assert.equal(await second.state(), null, "the second tab runs no program of its own yet");
    assert.ok(await framesIn(first.page, 300) > 0, "the first plays on meanwhile");

    await playHere(second);
    await handedOver(first);
    assert.ok(await framesIn(second.page, 300) > 0);

    // "Play here" on the first tab's end card offers to take the game back, and does.
    await first.page.click("#again");
    await playHere(first);
    await handedOver(second);
    assert.deepEqual([...first.said, ...second.said].filter((l) => /error/i.test(l)), []);
    await context.close();
  });
});

describe("two tabs playing at once, where the browser has no Web Locks", () => {
  test("a stale tab that wins at Easy leaves the Hard the other tab stored", async () => {
    const context = await run.browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
    });
    const stale = await openGame(context, run.server.url);
    await stale.start();
    assert.equal((await stale.untilSelection()).unlockedLevel, 1);

    const other = await openGame(context, run.server.url);
    await other.start();
    await other.untilSelection();
    for (const mode of [EASY, MEDIUM]) {
      const last = await other.playMatch(mode, bestPlayer);
      assert.equal(last.scoreOne, 3, JSON.stringify(last));
      // The selection screen takes no tap for its first half second of game time.
      const back = await other.untilSelection();
      await other.waitFor((s) => s.tick - back.tick >= 1000);
    }
    assert.equal((await other.untilSelection()).unlockedLevel, 3);
    const stored = () => other.page.evaluate((name) => localStorage.getItem(name), LEVEL_ITEM);
    assert.equal(await stored(), "dword:00000003\n");

    await stale.page.bringToFront();
    const last = await stale.playMatch(EASY, bestPlayer);
    assert.deepEqual([last.scoreOne, last.unlockedLevel], [3, 1], "won with Easy its highest");
    assert.equal((await stale.untilSelection()).unlockedLevel, 3, "then offers Hard too");
    assert.equal(await stored(), "dword:00000003\n");
    assert.deepEqual([...stale.said, ...other.said], []);
    await context.close();
  });
});
