// SPDX-License-Identifier: MIT
// One tab plays at a time: a second tab offers to play there instead, and taking the game
// stops the first, whose end card says where the game went.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { serveAndBrowse } from "./support.mjs";
import { openGame } from "./game_page.mjs";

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
