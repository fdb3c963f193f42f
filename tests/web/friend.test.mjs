// SPDX-License-Identifier: MIT
// Playing a friend from the page: two pages in two browser contexts on one korvane-relay,
// which serves the page too, play a whole match by link; the code typed the way people type
// it; and the failures said in words.
import { spawn } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, nativeBuild, sourceDir, webBuild } from "./support.mjs";
import { openGame, rowPlayer, watchLiveRegion } from "./game_page.mjs";

const axePath = createRequire(`${sourceDir}/web/`).resolve("axe-core/axe.min.js");
const CELL_CENTRES = [0, 1, 2, 3, 4, 5, 6, 7, 8].map((i) => [40 + 80 * (i % 3), 80 + 80 * Math.floor(i / 3)]);
const NEXT_ROUND = [120, 300];

// korvane-relay on a free port of the loopback, serving the web build; its address once it
// says where it listens.
export async function startRelay(extra = []) {
  const relay = spawn(join(nativeBuild, "korvane-relay"), ["--listen", "127.0.0.1:0", "--web",
    webBuild, "--messages-per-second", "1000", ...extra], { stdio: ["ignore", "ignore", "pipe"] });
  let said = "";
  const url = await new Promise((resolve, reject) => {
    relay.stderr.on("data", (chunk) => {
      said += chunk;
      const found = /listening on (\S+)/.exec(said);
      if (found) resolve(`http://${found[1]}`);
    });
    relay.on("exit", (code) => reject(new Error(`korvane-relay stopped (${code}): ${said}`)));
  });
  return { url, stop: () => new Promise((done) => { relay.once("exit", done); relay.kill(); }) };
}

async function friendPage(browser, url) {
  const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
  await context.addInitScript(watchLiveRegion);
  const game = await openGame(context, url);
  game.context = context;
  game.friend = () => game.page.evaluate(() => ({ ...window.korvane.friend }));
  game.line = () => game.page.locator("#friend-line").textContent();
  return game;
}

// axe-core finds nothing wrong with the page as it stands, a card open; its focused element
// is a named control showing its focus.
async function checkAccess(game, where) {
  await game.page.addScriptTag({ path: axePath });
  const result = await game.page.evaluate(() => window.axe.run(document));
  const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(", ")}`);
  assert.deepEqual(found, [], where);
  const focused = await game.page.evaluate(() => ({ tag: document.activeElement.tagName,
    outline: getComputedStyle(document.activeElement).outlineStyle }));
  assert.ok(["BUTTON", "INPUT"].includes(focused.tag), `${where}: ${JSON.stringify(focused)}`);
}

// The maker's page: started, "Play a friend", the link its card shows.
async function makeRoom(game) {
  await game.start();
  await game.untilSelection();
  await game.page.click("#friend-play");
  await game.page.waitForSelector("#friend-wait:not([hidden])");
  await game.page.waitForFunction(() => document.getElementById("friend-link").value !== "");
  return game.page.locator("#friend-link").inputValue();
}

// Plays from both pages, each tapping only on its own turn, until the match is over; mark 1 is
// the maker's (a), taking the top row every round. What b's live region said after each of
// a's moves.
async function playMatch(a, b) {
  const heard = [];
  for (let steps = 0; steps < 400; steps++) {
    const s = await a.state();
    const friend = await a.friend();
    if (friend.status === "match-over") return heard;
    const cells = [...s.board].map(Number);
    if (s.gameState === 1 && cells.includes(0)) {
      const mover = s.markOneToMove === 1 ? a : b;
      const mine = await mover.state();
      if (mine.gameState !== 1 || mine.board !== s.board) {
        await a.page.waitForTimeout(50);
        continue;
      }
      const cell = rowPlayer(cells, s.markOneToMove === 1 ? 1 : 2);
      await mover.tap(CELL_CENTRES[cell]);
      const moved = await a.waitFor((t) => t.board !== s.board || t.gameState !== 1, 3000)
        .catch(() => null);
      if (moved && mover === a) {
        await b.waitFor((t) => t.board === moved.board, 3000);
        heard.push(await b.page.evaluate(() => window.liveRegion.at(-1)));
      }
    } else if (s.gameState !== 1) {
      await a.page.waitForTimeout(600);
      await a.tap(NEXT_ROUND);
      await a.waitFor((t) => t.gameState !== s.gameState || t.board !== s.board, 2000)
        .catch(() => {});
    } else {
      await a.page.waitForTimeout(100);
    }
  }
  throw new Error("the match never ended");
}

// The end card's words once the match with a friend is over.
async function endWords(game) {
  await game.page.waitForFunction(() => window.korvane.friend.status === "ended", null,
    { timeout: 20000 });
  await game.page.waitForSelector("#friend-end:not([hidden])");
  return game.page.locator("#friend-end-text").textContent();
}

async function joinByCode(game, typed) {
  await game.page.click("#friend-join-open");
  await game.page.fill("#friend-code-box", typed);
  await game.page.click("#friend-join-go");
}

// The code as a hurried person might type it: lower case, a dash, spaces, O for 0 and l for 1.
// One relay and one browser for a group's tests, made before the first and closed after the
// last: read run.relay and run.browser inside the tests.
function relayAndBrowser() {
  const run = { relay: null, browser: null };
  before(async () => {
    run.relay = await startRelay();
    run.browser = await launchBrowser();
  });
  after(async () => {
    await run.browser?.close();
    await run.relay?.stop();
  });
  return run;
}

const sloppy = (code) => ` ${code.slice(0, 4)}-${code.slice(4)} `.toLowerCase()
  .replaceAll("0", "O").replaceAll("1", "l");

describe("playing a friend", () => {
  const run = relayAndBrowser();

  test("two pages play a whole match by link, and both may play again", async () => {
    const a = await friendPage(run.browser, run.relay.url);
    const b = await friendPage(run.browser, run.relay.url);
    const link = await makeRoom(a);
    assert.match(link, /#join=[0-9A-HJKMNP-TV-Z]{8}$/);
    const code = link.slice(-8);
    await checkAccess(a, "the waiting card");
    assert.equal(await a.page.locator("#friend-code").textContent(),
      `${code.slice(0, 4)} ${code.slice(4)}`);
    await b.page.goto(link);
    await b.start();
    await b.page.waitForSelector("#friend-ask:not([hidden])");
    await checkAccess(b, "the question of a link");
    await b.page.click("#friend-ask-yes");
    // Asked once: the fragment is gone.
    assert.equal(await b.page.evaluate(() => location.hash), "");
    await a.waitFor((s) => s.gameState === 1);
    await b.waitFor((s) => s.gameState === 1);
    await a.page.waitForFunction(() => window.korvane.friend.status === "yours");
    assert.equal(await a.line(), "Your turn");
    assert.equal(await b.line(), "Your friend's turn");
    assert.ok(await a.page.evaluate(() => window.korvane.announced.includes("Your friend joined")));
    assert.equal(await a.page.locator("#friend-wait").isHidden(), true);

    const heard = await playMatch(a, b);
    // The friend's moves said as a local player's: the mark, the cell, who moves next.
    assert.ok(heard.length >= 6, heard.join(" | "));
    assert.ok(heard.some((line) => /Crosses in the top left\. Noughts to move/.test(line)),
      heard.join(" | "));
    await b.page.waitForFunction(() => window.korvane.friend.status === "match-over");
    for (const game of [a, b]) {
      const s = await game.state();
      assert.equal(s.gameState, 0);
      await game.page.waitForSelector("#friend-end:not([hidden])");
    }
    await checkAccess(a, "the end card");
    // Another match begins only when both have asked.
    await a.page.click("#friend-again");
    await a.page.waitForTimeout(500);
    assert.equal((await a.state()).gameState, 0);
    await b.page.click("#friend-again");
    await a.waitFor((s) => s.gameState === 1);
    await b.waitFor((s) => s.gameState === 1);
    // The back button leaves, and the friend is told.
    await b.page.keyboard.press("Escape");
    await a.page.waitForFunction(() => window.korvane.friend.status === "ended");
    assert.equal(await a.page.locator("#friend-end-text").textContent(), "Your friend left");
    await a.context.close();
    await b.context.close();
  });

  test("a code typed carelessly joins the room", async () => {
    const a = await friendPage(run.browser, run.relay.url);
    const b = await friendPage(run.browser, run.relay.url);
    const code = (await makeRoom(a)).slice(-8);
    await b.start();
    await b.untilSelection();
    await b.page.click("#friend-join-open");
    await checkAccess(b, "the join card");
    await b.page.click("#friend-join-cancel");
    await joinByCode(b, sloppy(code));
    await b.page.waitForFunction(() => window.korvane.friend.status === "friends");
    assert.equal(await b.line(), "Your friend's turn");
    await a.context.close();
    await b.context.close();
  });

  // Each failure, and the words the page says for it.
  const failures = [
    ["a code that names no room", "No game has that code: check it with your friend",
      async (game) => joinByCode(game, "ZZZZ ZZZZ")],
    ["a code too short", "That is not a game's code: 8 letters and digits",
      async (game) => joinByCode(game, "K7Q2 9X")],
    ["a room already full", "That game already has two players", async (game) => {
      const a = await friendPage(run.browser, run.relay.url);
      const b = await friendPage(run.browser, run.relay.url);
      const code = (await makeRoom(a)).slice(-8);
      await b.start();
      await joinByCode(b, code);
      await b.page.waitForFunction(() => window.korvane.friend.status === "friends");
      await joinByCode(game, code);
    }],
  ];
  for (const [what, words, act] of failures) {
    test(`${what} is said in words`, async () => {
      const game = await friendPage(run.browser, run.relay.url);
      await game.start();
      await game.untilSelection();
      await act(game);
      assert.equal(await endWords(game), words);
      // Offline play goes on: the game is on its selection screen, the buttons back.
      assert.equal((await game.state()).gameState, 0);
      assert.equal(await game.page.locator("#friend-play").isVisible(), true);
      await game.context.close();
    });
  }
});

describe("a page and a headless game", () => {
  const run = relayAndBrowser();

  test("play one match: the game's move heard in the page, the page's seen by the game", async () => {
    const script = join(mkdtempSync(join(tmpdir(), "korvane-friend-")), "maker.txt");
    // Mark 1 in the centre, then the page's move waited for.
    writeFileSync(script, "wait-friend\nwait 6000\ntap 120 160\nwait-friend\nwait 500\nstate\n");
    const maker = spawn(join(nativeBuild, "korvane"), ["--headless", "--script", script,
      "--online", "--relay", run.relay.url.replace("http://", "ws://")], { stdio: ["ignore", "pipe", "pipe"] });
    let out = "";
    let err = "";
    maker.stdout.on("data", (chunk) => { out += chunk; });
    const ended = new Promise((done) => maker.on("exit", done));
    const code = await new Promise((resolve) => {
      maker.stderr.on("data", (chunk) => {
        err += chunk;
        const found = /room ([0-9A-Z]{8})/.exec(err);
        if (found) resolve(found[1]);
      });
    });
    const game = await friendPage(run.browser, run.relay.url);
    await game.start();
    await game.untilSelection();
    await joinByCode(game, code);
    await game.waitFor((s) => s.board === "000010000");
    await game.page.waitForFunction(() => window.korvane.friend.status === "yours");
    assert.ok(await game.page.evaluate(() => window.liveRegion.some((line) =>
      line.includes("Crosses in the centre. Noughts to move"))));
    await game.page.waitForTimeout(600);
    await game.tap(CELL_CENTRES[0]);
    assert.equal(await ended, 0, err);
    assert.match(out, /"board":"200010000"/);
    assert.equal(await endWords(game), "Your friend left");
    await game.context.close();
  });
});

describe("a friend's connection and the relay's", () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => browser?.close());

  test("the friend's page closed: away, counted down, then gone", async () => {
    const relay = await startRelay(["--grace-ms", "3000"]);
    try {
      const a = await friendPage(browser, relay.url);
      const b = await friendPage(browser, relay.url);
      const code = (await makeRoom(a)).slice(-8);
      await b.start();
      await joinByCode(b, code);
      await a.page.waitForFunction(() => window.korvane.friend.status === "yours");
      await b.context.close();
      await a.page.waitForFunction(() => window.korvane.friend.status === "away");
      assert.match(await a.line(), /^Your friend lost the connection — waiting \d+\u00a0s$/);
      assert.equal(await endWords(a), "Your friend lost the connection and did not come back");
      await a.context.close();
    } finally {
      await relay.stop();
    }
  });

  test("a relay that stopped is said to be out of reach", async () => {
    const relay = await startRelay();
    const game = await friendPage(browser, relay.url);
    await game.start();
    await game.untilSelection();
    await relay.stop();
    await game.page.click("#friend-play");
    assert.equal(await endWords(game), "The relay cannot be reached: check the connection");
    await game.context.close();
  });
});
