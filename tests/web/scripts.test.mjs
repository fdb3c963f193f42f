// SPDX-License-Identifier: MIT
// The page's script mode is the same game as korvane --headless: every full match of the
// benchmarks and the page's own scripts give the same state lines (all but the heap figure)
// and the same exit code, and the page's shots equal the native ones, within the decoder's
// measured difference where a JPEG background is drawn. A wait of hours of virtual time leaves
// the page answering while it runs.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { readdirSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { compareShots, runInPage, runNative, scriptHeader, scriptsDir,
  serveAndBrowse, sourceDir, watchConsole, withoutHeap } from "./support.mjs";

// How long the page may take to answer while a script runs: far more than a loaded machine
// needs, far less than the long wait's run.
const ANSWER_MS = 5000;

// stb_image against libjpeg-turbo on the game's backgrounds, after 5-6-5 packing: at most one
// step of a 5-bit channel (8 or 9 levels once widened to 8 bits), on a small share of pixels.
const JPEG_LARGEST_LEVELS = 9;
const JPEG_SHARE = 0.05;

const run = serveAndBrowse();

const matches = readdirSync(join(sourceDir, "bench/matches")).filter((n) => n.endsWith(".txt"));
// The long wait has its own test below.
const LONG_WAIT = "long_wait.txt";
const own = readdirSync(scriptsDir).filter((n) => n.endsWith(".txt") && n !== LONG_WAIT);
const cases = [
  ...matches.map((name) => ({ name, path: join(sourceDir, "bench/matches", name), url: `/matches/${name}` })),
  ...own.map((name) => ({ name, path: join(scriptsDir, name), url: `/scripts/${name}` })),
];

describe("a script in the page plays as the native headless run", () => {
  for (const { name, path, url } of cases) {
    test(name, async () => {
      const header = scriptHeader(path);
      const native = runNative(path, header);
      assert.equal(native.exitCode, 0, native.stderr);
      const web = await runInPage(run.browser, run.server.url, url, header);
      assert.equal(web.failed, null);
      assert.deepEqual(web.said, []);
      assert.equal(web.exitCode, native.exitCode);
      assert.ok(native.lines.length > 0, "the script prints state lines");
      assert.deepEqual(web.lines.map(withoutHeap), native.lines.map(withoutHeap));
    });
  }
});

describe("shots from the page", () => {
  let native;
  let web;
  let page;
  before(async () => {
    native = runNative(join(scriptsDir, "shots.txt"));
    web = await runInPage(run.browser, run.server.url, "/scripts/shots.txt");
    page = await run.browser.newPage();
  });
  after(async () => page?.close());

  test("are the native ones where no JPEG is drawn: the logos", async () => {
    for (const name of ["logos_fading", "logos"]) {
      const difference = await compareShots(page, web.shots[name], native.shots[name]);
      assert.deepEqual(difference, { sameSize: true, differing: 0, largest: 0, pixels: 76800 }, name);
    }
  });

  test("are within the decoder's difference over a JPEG background", async () => {
    for (const name of ["selection", "game"]) {
      const difference = await compareShots(page, web.shots[name], native.shots[name]);
      assert.ok(difference.sameSize, name);
      assert.ok(difference.largest <= JPEG_LARGEST_LEVELS, `${name}: ${JSON.stringify(difference)}`);
      assert.ok(difference.differing <= difference.pixels * JPEG_SHARE,
        `${name}: ${JSON.stringify(difference)}`);
      console.log(`# ${name}: ${difference.differing} of ${difference.pixels} pixels differ, ` +
        `by at most ${difference.largest} levels`);
    }
  });
});

describe("a wait of hours or days of virtual time", () => {
  test("leaves the page answering while it runs, and ends as the native run", async () => {
    const path = join(scriptsDir, LONG_WAIT);
    const native = runNative(path);
    assert.equal(native.exitCode, 0, native.stderr);
    const page = await run.browser.newPage();
    const said = watchConsole(page);
    await page.goto(`${run.server.url}/index.html?script=/scripts/${LONG_WAIT}`);
    // The state line before the first long wait.
    await page.waitForFunction(() => window.korvane.lines.length > 0, null, { timeout: 120000 });
    let answered = 0;
    for (;;) {
      const asked = Date.now();
      // Answered only once the page has drawn a frame too.
      const done = await page.evaluate(() => new Promise((resolve) => {
        requestAnimationFrame(() => resolve(window.korvane.done));
      }));
      if (done) break;
      const took = Date.now() - asked;
      assert.ok(took < ANSWER_MS, `the page took ${took} ms to answer during the run`);
      answered += 1;
      await sleep(250);
    }
    assert.ok(answered >= 2, `the page answered ${answered} times while the script ran`);
    const web = await page.evaluate(() => ({ lines: window.korvane.lines,
      exitCode: window.korvane.exitCode, failed: window.korvane.failed || null }));
    await page.close();
    assert.equal(web.failed, null);
    assert.deepEqual(said, []);
    assert.equal(web.exitCode, native.exitCode);
    assert.equal(native.lines.length, 4);
    assert.deepEqual(web.lines.map(withoutHeap), native.lines.map(withoutHeap));
  });
});
