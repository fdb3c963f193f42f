// SPDX-License-Identifier: MIT
// The page played by real clicks through the canvas, at 2x in a desktop viewport: the logos,
// the selection screen, a two-player match to three, the level an Easy win unlocks kept over a
// reload, a hidden page pausing the game, the close button's end card, and a missing or damaged
// Data.pkg.
// The console says nothing wrong throughout.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import { serveAndBrowse, webBuild } from "./support.mjs";
import { CLOSE, EASY, TWO_PLAYERS, bestPlayer, openGame, rowPlayer } from "./game_page.mjs";

const DESKTOP = { viewport: { width: 1280, height: 800 } };

const run = serveAndBrowse();

describe("played in a desktop viewport", () => {
  test("the frame shows at 2x, logos first, then the selection screen", async () => {
    const context = await run.browser.newContext(DESKTOP);
    const game = await openGame(context, run.server.url);
    await game.start();
    const box = await game.page.locator("#screen").boundingBox();
    assert.deepEqual([box.width, box.height], [480, 640]);
    assert.deepEqual([box.x, box.y], [400, 80], "centred");
    const logos = await game.waitFor((s) => s.logosDone === 0 && s.running === 0);
    assert.equal(logos.gameState, 0);
    await game.page.waitForFunction(() => window.korvane.firstFrameAt !== null);
    const selection = await game.untilSelection();
    assert.equal(selection.logosDone, 1);
    assert.deepEqual(game.said, []);
    await context.close();
  });

  test("a two-player match is played to three by clicks", async () => {
    const context = await run.browser.newContext(DESKTOP);
    const game = await openGame(context, run.server.url);
    await game.start();
    await game.untilSelection();
    const last = await game.playMatch(TWO_PLAYERS, rowPlayer);
    assert.equal(last.mode, 0);
    assert.equal(last.scoreOne, 3);
    assert.equal(last.scoreTwo, 0);
    const back = await game.state();
    assert.deepEqual([back.gameState, back.scoreOne, back.unlockedLevel], [0, 0, 1],
      "a two-player win unlocks nothing");
    assert.deepEqual(game.said, []);
    await context.close();
  });

  test("the level an Easy win unlocks is still there after a reload", async () => {
    const context = await run.browser.newContext(DESKTOP);
    const game = await openGame(context, run.server.url);
    await game.start();
    assert.equal((await game.untilSelection()).unlockedLevel, 1);
    const last = await game.playMatch(EASY, bestPlayer);
    assert.equal(last.scoreOne, 3, JSON.stringify(last));
    assert.equal((await game.untilSelection()).unlockedLevel, 2);
    // The reload waits for the page to take back the match's history entry: going back while
    // the reload loads would cut it off.
    await game.page.waitForFunction(() => !(history.state && history.state.korvaneMatch));
    await game.page.reload();
    await game.start();
    assert.equal((await game.untilSelection()).unlockedLevel, 2);
    assert.equal(await game.page.evaluate(() =>
      localStorage.getItem("korvane/registry/SOFTWARE/Orrinworks/Korvane/CurrentLevel")),
    "dword:00000002\n");
    assert.deepEqual(game.said, []);
    await context.close();
  });

  test("a store that refuses writes (private mode, a full quota) leaves the game playing", async () => {
    const context = await run.browser.newContext(DESKTOP);
    await context.addInitScript(() => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function refuse(name, value) {
        if (String(name).startsWith("korvane/registry/")) {
          throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        }
        return setItem.call(this, name, value);
      };
    });
    const game = await openGame(context, run.server.url);
    await game.start();
    await game.untilSelection();
    const last = await game.playMatch(EASY, bestPlayer);
    assert.equal(last.scoreOne, 3, JSON.stringify(last));
    const after = await game.untilSelection();
    assert.equal(after.running, 1);
    assert.equal(await game.page.evaluate(() => Object.keys(localStorage).length), 0);
    assert.deepEqual(game.said, []);
    await context.close();
  });

  test("a hidden page pauses the game and showing it resumes it", async () => {
    const context = await run.browser.newContext(DESKTOP);
    const game = await openGame(context, run.server.url);
    await game.start();
    await game.untilSelection();
    const setVisibility = game.setVisibility;
    const drawn = () => game.page.evaluate(() => window.korvane.rowsDrawn);
    await setVisibility("hidden");
    const hidden = await game.state();
    assert.equal(hidden.active, 0);
    const rowsHidden = await drawn();
    await game.page.waitForTimeout(500);
    assert.equal(await drawn(), rowsHidden, "nothing is drawn while hidden");
    await setVisibility("visible");
    const shown = await game.waitFor((s) => s.active === 1);
    assert.equal(shown.running, 1);
    await game.page.waitForFunction((n) => window.korvane.rowsDrawn > n, rowsHidden);
    assert.deepEqual(game.said, []);
    await context.close();
  });

  test("the close button ends on the end card, and Play again starts over", async () => {
    const context = await run.browser.newContext(DESKTOP);
    const game = await openGame(context, run.server.url);
    await game.start();
    await game.untilSelection();
    await game.tap(CLOSE);
    await game.page.waitForSelector("#end", { state: "visible" });
    assert.equal(await game.page.evaluate(() => window.korvane.exitCode), 0);
    await game.page.click("#again");
    await game.page.waitForSelector("#play", { state: "visible" });
    assert.deepEqual(game.said, []);
    await context.close();
  });

  test("Enter, the digits, the keypad and M play as their buttons and taps do", async () => {
    const context = await run.browser.newContext(DESKTOP);
    const game = await openGame(context, run.server.url);
    await game.start();
    await game.untilSelection();
    await game.chooseMode(TWO_PLAYERS);
    await game.page.keyboard.press("Enter");
    await game.waitFor((s) => s.gameState === 1);
    await game.page.waitForTimeout(600);  // a tap inside the round's first half second is ignored
    await game.page.keyboard.press("7");
    await game.waitFor((s) => s.board[0] === "1");
    await game.page.keyboard.press("Numpad3");
    await game.waitFor((s) => s.board[8] === "2");
    assert.equal(await game.page.getAttribute("#mute", "aria-pressed"), "false");
    await game.page.keyboard.press("m");
    assert.equal(await game.page.getAttribute("#mute", "aria-pressed"), "true");
    await game.page.click("#mute");
    assert.equal(await game.page.getAttribute("#mute", "aria-pressed"), "false");
    // Pressed by a key, the button keeps the focus and says what it did; the arrows stay the
    // game's.
    await game.page.focus("#mute");
    await game.page.keyboard.press("Enter");
    const mute = await game.page.evaluate(() => ({ focused: document.activeElement.id,
      pressed: document.activeElement.getAttribute("aria-pressed"),
      said: window.korvane.announced.slice(-3) }));
    assert.deepEqual(mute, { focused: "mute", pressed: "true",
      said: ["Sound off", "Sound on", "Sound off"] });
    await game.page.keyboard.press("ArrowUp");
    await game.page.waitForFunction(() => window.korvane.announced.at(-1) === "centre, empty");
    await game.page.keyboard.press("Escape");
    await game.waitFor((s) => s.gameState === 0);
    assert.deepEqual(game.said, []);
    await context.close();
  });

  test("a browser that blocks site data still reaches the selection screen, and says once that " +
    "progress will not be kept", async () => {
    const context = await run.browser.newContext(DESKTOP);
    await context.addInitScript(() => {
      Object.defineProperty(window, "localStorage", {
        get() {
          throw new DOMException("The document is sandboxed.", "SecurityError");
        },
      });
    });
    const game = await openGame(context, run.server.url);
    await game.start();
    const selection = await game.untilSelection();
    assert.equal(selection.unlockedLevel, 1);
    await game.page.waitForSelector("#notice", { state: "visible" });
    assert.deepEqual(game.said, []);
    await context.close();
  });
});

// Every way the page's files can fail to load ends in its dialog, with "Try again" working
// once the file is there again, and no page error.
const LOAD_FAILURES = [
  { what: "Data.pkg dropped mid-body", query: "?data=Data.pkg%3Fdrop%3D100000", file: /Data\.pkg/ },
  { what: "Data.pkg stalled", query: "?data=Data.pkg%3Fstall%3D100000&stall-ms=1500", file: /no data came/ },
  { what: "Data.pkg missing", route: ["**/Data.pkg", { status: 404, body: "not found" }], file: /Data\.pkg: the server answered 404/ },
  { what: "korvane.wasm missing", route: ["**/korvane.wasm", { status: 404, body: "not found" }], file: /korvane\.wasm/ },
  { what: "korvane.wasm an HTML page", route: ["**/korvane.wasm", { status: 200, contentType: "text/html", body: "<!doctype html><p>hello" }], file: /korvane\.wasm: is damaged/ },
  { what: "korvane.js missing", route: ["**/korvane.js", { status: 404, body: "not found" }], file: /korvane\.js/ },
  { what: "korvane.js cut short", route: ["**/korvane.js", { status: 200, body: "var KorvaneModule = (() => {" }], file: /korvane\.js: is damaged/ },
];

// A Data.pkg that came but is not the game's, as a cut download or a captive portal's page
// gives it: said for what it is, a download gone wrong, with "Try again".
const dataPkg = () => readFileSync(join(webBuild, "Data.pkg"));
const DAMAGED_DATA = [
  { what: "cut short", body: () => dataPkg().subarray(0, 200000), said: /is damaged \(entry \d+/ },
  { what: "of another version", body: () => Buffer.concat([Buffer.from([2, 0, 0, 0]),
    dataPkg().subarray(4)]), said: /is a data package of version 2, not 1\.$/ },
  { what: "a captive portal's page", body: () => "<!doctype html><title>Sign in</title>",
    said: /is not a Korvane data package\.$/ },
];

const MAIN = () => readFileSync(join(webBuild, "page/main.js"));
// The page's script (its modules, bundled) failing as a server or a link can make it fail.
const SCRIPT_FAILURES = [
  { what: "a server error", route: (r) => r.fulfill({ status: 500, body: "oops" }),
    said: /^The page's scripts could not be downloaded/ },
  { what: "the connection reset", route: (r) => r.abort("connectionreset"),
    said: /^The page's scripts could not be downloaded/ },
  { what: "cut short", route: (r) => r.fulfill({ status: 200, contentType: "text/javascript",
    body: MAIN().subarray(0, MAIN().length / 2) }), said: /^main\.js: did not arrive whole/ },
];

// The dialog says the page could not start, with its "Try again" focused and no other card.
async function shownCouldNotStart(page, said) {
  await page.waitForSelector("#dialog", { state: "visible", timeout: 10000 });
  assert.equal(await page.textContent("#dialog-caption"), "Korvane could not start");
  assert.match(await page.textContent("#dialog-text"), said);
  assert.equal(await page.evaluate(() => document.activeElement.id), "dialog-retry");
  assert.equal(await page.getAttribute("#dialog", "aria-describedby"), "dialog-text");
  assert.deepEqual(await page.$$eval(".card:not([hidden])", (cards) => cards.map((c) => c.id)),
    ["dialog"]);
}

describe("a page whose files are not what they should be", () => {
  for (const { what, body, said } of DAMAGED_DATA) {
    test(`Data.pkg ${what}`, async () => {
      const context = await run.browser.newContext(DESKTOP);
      await context.route("**/Data.pkg", (r) => r.fulfill({ status: 200, body: body() }));
      const game = await openGame(context, run.server.url);
      await game.page.click("#play");
      await shownCouldNotStart(game.page, /^The game's data did not arrive whole: Data\.pkg /);
      assert.match(await game.page.textContent("#dialog-text"), said);
      await context.unroute("**/Data.pkg");
      await game.page.click("#dialog-retry");
      await game.start();
      await game.untilSelection();
      assert.deepEqual(game.said.filter((s) => !/Failed to load resource/.test(s)), []);
      await context.close();
    });
  }

  for (const { what, route, said } of SCRIPT_FAILURES) {
    test(`the page's script: ${what}`, async () => {
      const context = await run.browser.newContext(DESKTOP);
      await context.route("**/page/main.js", route);
      const game = await openGame(context, run.server.url);
      await shownCouldNotStart(game.page, said);
      await context.unroute("**/page/main.js");
      await game.page.click("#dialog-retry");
      await game.start();
      await game.untilSelection();
      await context.close();
    });
  }

  test("a Data.pkg that fails again after Try again leaves the dialog alone", async () => {
    const context = await run.browser.newContext(DESKTOP);
    await context.route("**/Data.pkg", (r) => r.fulfill({ status: 404, body: "not found" }));
    const game = await openGame(context, run.server.url);
    for (let attempt = 1; attempt <= 3; ++attempt) {
      await shownCouldNotStart(game.page, /^Data\.pkg: the server answered 404/);
      // Once the page has settled which card is its own, the dialog is still the only one.
      await game.page.waitForFunction(() => window.korvane.readyAt !== undefined);
      await game.page.waitForTimeout(200);
      await shownCouldNotStart(game.page, /^Data\.pkg: the server answered 404/);
      if (attempt < 3) {
        await Promise.all([game.page.waitForEvent("load"), game.page.click("#dialog-retry")]);
      }
    }
    await context.close();
  });
});

describe("a page whose files do not load", () => {
  for (const { what, query = "", route, file } of LOAD_FAILURES) {
    test(what, async () => {
      const context = await run.browser.newContext(DESKTOP);
      if (route) await context.route(route[0], (r) => r.fulfill(route[1]));
      const game = await openGame(context, run.server.url, { query });
      await game.page.waitForSelector("#dialog", { state: "visible", timeout: 10000 });
      assert.equal(await game.page.textContent("#dialog-caption"), "Korvane could not start");
      assert.match(await game.page.textContent("#dialog-text"), file);
      assert.ok(await game.page.isVisible("#dialog-retry"));
      if (route) {
        await context.unroute(route[0]);
        await game.page.click("#dialog-retry");
        await game.start();
        await game.untilSelection();
      }
      // The one thing the console may say: the browser's own note of a failed fetch.
      assert.deepEqual(game.said.filter((s) => !/Failed to load resource/.test(s)), []);
      await context.close();
    });
  }
});
