// SPDX-License-Identifier: MIT
// The page on a phone, in Chromium's phone emulation (touch, portrait, device scale factor 3):
// installable and offline, touch first, paused when hidden, its cache replaced whole by a new
// build.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, test } from "node:test";
import { nativeBuild, serveAndBrowse, sourceDir, startServer, webBuild } from "./support.mjs";
import { PHONE, TWO_PLAYERS, openGame, rowPlayer } from "./game_page.mjs";

const run = serveAndBrowse();

// Waits until the page is controlled by an active service worker.
async function controlled(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
}

// Two fingers moving apart from (x, y), as a pinch to zoom.
async function pinch(cdp, x, y) {
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  await touch("touchStart", [{ x, y, id: 1 }, { x: x + 30, y: y + 20, id: 2 }]);
  for (let step = 1; step <= 10; ++step) {
    await touch("touchMove", [{ x: x - 10 * step, y: y - 10 * step, id: 1 },
      { x: x + 30 + 10 * step, y: y + 20 + 10 * step, id: 2 }]);
  }
  await touch("touchEnd", []);
}

describe("on a phone", () => {
  test("the manifest parses and names icons that load", async () => {
    const context = await run.browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(`${run.server.url}/index.html`);
    const href = await page.getAttribute('link[rel="manifest"]', "href");
    const manifest = await (await page.request.get(new URL(href, page.url()).href)).json();
    assert.equal(manifest.name, "Korvane");
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.orientation, "portrait");
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    const sizes = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`).sort();
    assert.deepEqual(sizes, ["192x192 any", "512x512 any", "512x512 maskable"]);
    assert.ok(manifest.screenshots.length >= 1);
    for (const icon of [...manifest.icons, ...manifest.screenshots]) {
      const size = await page.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        return `${image.naturalWidth}x${image.naturalHeight}`;
      }, icon.src);
      assert.equal(size, icon.sizes, icon.src);
    }
    assert.ok(await page.$('meta[name="theme-color"]'));
    assert.ok(await page.$('link[rel="apple-touch-icon"]'));
    // What Chromium itself finds in the way of installing the page, once its worker runs (a
    // first visit registers it when the game starts).
    await page.tap("#play");
    await controlled(page);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    // A test's browser context is an incognito one, which no page can be installed from.
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== "in-incognito"), []);
    await context.close();
  });

  test("after one visit the game starts offline and a match is played by taps", async () => {
    const context = await run.browser.newContext(PHONE);
    const game = await openGame(context, run.server.url, { touch: true });
    await game.start();
    await controlled(game.page);
    await context.setOffline(true);
    await game.page.reload();
    await game.start();
    const box = await game.page.locator("#screen").boundingBox();
    assert.ok(Math.abs(box.width - 393) < 1, `the frame fills the width: ${box.width}`);
    await game.untilSelection();
    const last = await game.playMatch(TWO_PLAYERS, rowPlayer);
    assert.deepEqual([last.scoreOne, last.scoreTwo], [3, 0]);
    assert.deepEqual(game.said, []);
    await context.close();
  });

  test("taps and a pinch neither scroll nor zoom, and a long press opens no menu", async () => {
    const context = await run.browser.newContext(PHONE);
    const game = await openGame(context, run.server.url, { touch: true });
    await game.start();
    await game.untilSelection();
    const viewport = () => game.page.evaluate(() => {
      const v = window.visualViewport;
      return { scale: v.scale, left: v.offsetLeft, top: v.offsetTop, x: scrollX, y: scrollY };
    });
    await game.page.evaluate(() => {
      window.menus = 0;
      window.addEventListener("contextmenu", (event) => {
        if (!event.defaultPrevented) window.menus += 1;
      });
    });
    const before = await viewport();
    for (const point of [[120, 100], [10, 300], [230, 60]]) await game.tap(point);
    const cdp = await context.newCDPSession(game.page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    await pinch(cdp, 180, 400);
    // A finger held still for a second.
    await touch("touchStart", [{ x: 200, y: 500, id: 3 }]);
    await game.page.waitForTimeout(1000);
    await touch("touchEnd", []);
    assert.deepEqual(await viewport(), before);
    assert.equal(await game.page.evaluate(() => window.menus), 0);
    const styles = await game.page.evaluate(() => {
      const style = getComputedStyle(document.body);
      return [getComputedStyle(document.getElementById("screen")).touchAction, style.userSelect,
        style.overscrollBehaviorY];
    });
    assert.deepEqual(styles, ["none", "none", "none"]);
    assert.deepEqual(game.said, []);
    await context.close();
  });

  test("a pinch on a card zooms the page's words", async () => {
    const context = await run.browser.newContext(PHONE);
    const game = await openGame(context, run.server.url, { touch: true });
    await game.page.waitForSelector("#play", { state: "visible" });
    const box = await game.page.locator("#start").boundingBox();
    await pinch(await context.newCDPSession(game.page), box.x + box.width / 2, box.y + 10);
    const scale = await game.page.evaluate(() => window.visualViewport.scale);
    assert.ok(scale > 1.2, `zoomed to ${scale}`);
    await context.close();
  });

  // A small phone held sideways: the page's buttons stand beside the frame, which keeps the
  // whole height; upright, they stand in a band under it.
  const VIEWPORTS = [
    { what: "a small phone held sideways", viewport: { width: 568, height: 320 }, scale: 2,
      frame: [240, 320], beside: true },
    { what: "a phone upright", viewport: { width: 393, height: 851 }, scale: 3, frame: [393, 524],
      beside: false },
  ];
  for (const { what, viewport, scale, frame, beside } of VIEWPORTS) {
    test(`the frame and the page's buttons on ${what}`, async () => {
      const context = await run.browser.newContext({ ...PHONE, viewport, screen: viewport,
        deviceScaleFactor: scale });
      const game = await openGame(context, run.server.url, { touch: true });
      await game.start();
      await game.untilSelection();
      const box = await game.page.locator("#screen").boundingBox();
      assert.deepEqual([box.width, box.height].map(Math.round), frame);
      for (const button of ["#mute", "#fullscreen"]) {
        const b = await game.page.locator(button).boundingBox();
        const clear = beside ? b.x >= box.x + box.width : b.y >= box.y + box.height;
        assert.ok(clear, `${button} at ${JSON.stringify(b)}, the frame at ${JSON.stringify(box)}`);
      }
      await context.close();
    });
  }

  test("back on the game screen is the back button, and the screen is kept on only in a match; " +
    "on the selection screen back leaves", async () => {
    const context = await run.browser.newContext(PHONE);
    const game = await openGame(context, run.server.url, { touch: true, from: "about:blank" });
    const { page } = game;
    await game.start();
    await game.untilSelection();
    await game.chooseMode(TWO_PLAYERS);
    await game.tap([120, 285]);
    await game.waitFor((s) => s.gameState === 1);
    await page.waitForFunction(() => history.state && history.state.korvaneMatch);
    await page.waitForFunction(() => window.korvane.wakeLocked());
    await page.goBack();
    const back = await game.waitFor((s) => s.gameState === 0);
    assert.equal(back.scoreOne, 0);
    await page.waitForFunction(() => !window.korvane.wakeLocked());
    assert.match(page.url(), /index\.html/);
    await page.goBack();
    assert.equal(page.url(), "about:blank");
    await context.close();
  });

  test("the full-screen button, outside the frame, takes the page full screen", async () => {
    const context = await run.browser.newContext(PHONE);
    const game = await openGame(context, run.server.url, { touch: true });
    await game.start();
    await game.untilSelection();
    const button = await game.page.locator("#fullscreen").boundingBox();
    const frame = await game.page.locator("#screen").boundingBox();
    assert.ok(button.y >= frame.y + frame.height, "below the frame");
    await game.page.tap("#fullscreen");
    await game.page.waitForFunction(() => document.fullscreenElement !== null);
    assert.equal((await game.state()).running, 1);
    await context.close();
  });

  test("hidden, the game pauses; shown again, it goes on", async () => {
    const context = await run.browser.newContext(PHONE);
    const game = await openGame(context, run.server.url, { touch: true });
    await game.start();
    await game.untilSelection();
    await game.setVisibility("hidden");
    const hidden = await game.state();
    assert.deepEqual([hidden.active, hidden.running], [0, 1]);
    await game.page.waitForTimeout(300);
    assert.equal((await game.state()).active, 0);
    await game.setVisibility("visible");
    assert.equal((await game.waitFor((s) => s.active === 1)).running, 1);
    assert.deepEqual(game.said, []);
    await context.close();
  });

  test("a new build with a changed Data.pkg replaces the cache", async () => {
    const folder = mkdtempSync(join(tmpdir(), "korvane-web-build-"));
    cpSync(webBuild, folder, { recursive: true });
    const own = await startServer(folder);
    try {
      const context = await run.browser.newContext(PHONE);
      const game = await openGame(context, own.url, { touch: true });
      await game.start();
      await controlled(game.page);
      const oldSize = statSync(join(folder, "Data.pkg")).size;
      assert.equal(await game.page.evaluate(() => window.korvane.dataSize), oldSize);

      // The same package with one more entry: still the game's, and of another size.
      const pkg = join(nativeBuild, "korvane-pkg");
      const unpacked = join(folder, "unpacked");
      execFileSync(pkg, ["extract", join(folder, "Data.pkg"), unpacked]);
      writeFileSync(join(unpacked, "Build note.txt"), "a newer build\n");
      execFileSync(pkg, ["pack", unpacked, "-o", join(folder, "Data.pkg")]);
      rmSync(unpacked, { recursive: true });
      const newSize = statSync(join(folder, "Data.pkg")).size;
      assert.notEqual(newSize, oldSize);
      execFileSync("node", [join(sourceDir, "web/make-service-worker.mjs"), folder]);

      await game.page.reload();
      await game.page.waitForFunction((size) => window.korvane && window.korvane.dataSize === size,
        newSize, { timeout: 30000 });
      await game.start();
      await game.untilSelection();
      // Offline now, the new package is what the cache holds.
      await context.setOffline(true);
      await game.page.reload();
      await game.page.waitForFunction((size) => window.korvane && window.korvane.dataSize === size,
        newSize, { timeout: 30000 });
      await context.close();
    } finally {
      await own.close();
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
