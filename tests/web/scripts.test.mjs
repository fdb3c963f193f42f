// SPDX-License-Identifier: MIT
// The page's script mode is the same game as korvane --headless: every full match of the
// benchmarks and the page's own scripts give the same state lines (all but the heap figure)
// and the same exit code, and the page's shots equal the native ones, within the decoder's
// measured difference where a JPEG background is drawn.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { readdirSync } from "node:fs";
import { join } from "node:path";
import { compareShots, runInPage, runNative, scriptHeader, scriptsDir,
  serveAndBrowse, sourceDir, withoutHeap } from "./support.mjs";

// stb_image against libjpeg-turbo on the game's backgrounds, after 5-6-5 packing: at most one
// step of a 5-bit channel (8 or 9 levels once widened to 8 bits), on a small share of pixels.
const JPEG_LARGEST_LEVELS = 9;
const JPEG_SHARE = 0.05;

const run = serveAndBrowse();

const matches = readdirSync(join(sourceDir, "bench/matches")).filter((n) => n.endsWith(".txt"));
const own = readdirSync(scriptsDir).filter((n) => n.endsWith(".txt"));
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
