// SPDX-License-Identifier: MIT
// The web page's figures, side by side in one run:
//   node bench/web_figures.mjs        (after make web; KORVANE_BUILD, KORVANE_WEB_BUILD as for
//                                      the browser tests)
// - bytes sent for a first visit: every file the page fetched until the selection screen, gzip
//   where the server uses it (text and wasm);
// - the files and bytes the service worker precaches;
// - time from navigation to the first logo frame on loopback, the "Tap to play" card tapped as
//   soon as it shows (and the part of it after the tap);
// - the timedemo scripts (bench/matches) in the page against native headless, the fastest of
//   RUNS runs each (default 3): the start-up before the first frame step, where every picture
//   is decoded, apart from the frame steps after it.
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync }
  from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchBrowser, nativeBuild, scriptHeader, sourceDir, startServer, webBuild } from
  "../tests/web/support.mjs";

const runs = Number(process.env.RUNS || 3);
const server = await startServer();
// CHROMIUM_JS_FLAGS: the engine's own switches, such as --no-liftoff to see the optimised code
// alone; unset, the browser runs as a player's does.
const browser = await launchBrowser(process.env.CHROMIUM_JS_FLAGS ?
  [`--js-flags=${process.env.CHROMIUM_JS_FLAGS}`] : []);

const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
const page = await context.newPage();
await page.goto(`${server.url}/index.html`);
await page.click("#play");
await page.waitForFunction(() => window.korvane.firstFrameAt !== null);
const timing = await page.evaluate(() => ({ first: window.korvane.firstFrameAt,
  ready: window.korvane.readyAt, tapped: window.korvane.tappedAt }));
await page.waitForFunction(() => JSON.parse(window.korvane.state()).running === 1, null,
  { timeout: 30000 });
// The service worker, registered once the game runs, then fetches its own copy of every file.
await page.evaluate(() => navigator.serviceWorker.ready);
await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
await context.close();
console.log("first visit, bytes sent (gzip for text and wasm): the page's | again, the worker's copy");
const paths = [...new Set([...server.sent.keys()].map((k) => k.replace(" (worker)", "")))].sort();
let pageBytes = 0;
let worker = 0;
for (const path of paths) {
  const mine = server.sent.get(path) || 0;
  const its = server.sent.get(`${path} (worker)`) || 0;
  pageBytes += mine;
  worker += its;
  console.log(`  ${path.padEnd(32)} ${String(mine).padStart(8)} ${String(its).padStart(8)}`);
}
console.log(`  ${"total".padEnd(32)} ${String(pageBytes).padStart(8)} ${String(worker).padStart(8)}` +
  "  (goal: at most 1 MB)");
console.log(`navigation to the first logo frame: ${timing.first.toFixed(0)} ms ` +
  `(card shown at ${timing.ready.toFixed(0)} ms, tapped at ${timing.tapped.toFixed(0)} ms: ` +
  `${(timing.first - timing.tapped).toFixed(0)} ms after the tap)`);

// What the service worker precaches: the file list the build writes into it (FILES, each file
// with its SHA-256), as stored.
const workerSource = readFileSync(join(webBuild, "sw.js"), "utf8");
const list = /const FILES = (\[.*?\]);/s.exec(workerSource);
if (!list) {
  console.error(`web_figures: ${join(webBuild, "sw.js")}: no file list (const FILES = [...])`);
  process.exit(1);
}
const precached = JSON.parse(list[1]).map((file) => file.url);
if (precached.length === 0) {
  console.error(`web_figures: ${join(webBuild, "sw.js")}: the file list is empty`);
  process.exit(1);
}
const precachedBytes = precached.reduce((sum, url) => sum + statSync(join(webBuild, url)).size, 0);
console.log(`precached by the service worker: ${precached.length} files, ${precachedBytes} bytes`);

// The timedemo's split line: the start-up before the first frame step (the pictures decoded)
// in ms, and the frame steps after it in ns each.
const split = (lines) => {
  const line = lines.find((l) => l.startsWith("timedemo split:"));
  const found = line && /([0-9.]+) ms of start-up.* ([0-9.]+) ns per frame step/.exec(line);
  return found ? { startUp: Number(found[1]), step: Number(found[2]) } : { startUp: NaN, step: NaN };
};
const best = (a, b) => ({ startUp: Math.min(a.startUp, b.startUp), step: Math.min(a.step, b.step) });
console.log(`timedemo scripts, the fastest of ${runs} runs of each: start-up before the first ` +
  "frame step (ms), then ns per frame step");
console.log(`  ${"match".padEnd(16)} ${"start-up native".padStart(15)} ${"page".padStart(6)}` +
  ` ${"ratio".padStart(6)}   ${"step native".padStart(11)} ${"page".padStart(7)}  ratio (goal: at most 1.5x)`);
const matches = join(sourceDir, "bench/matches");
for (const name of readdirSync(matches).filter((n) => n.endsWith(".txt")).sort()) {
  const header = scriptHeader(join(matches, name));
  let native = { startUp: Infinity, step: Infinity };
  let web = { startUp: Infinity, step: Infinity };
  for (let run = 0; run < runs; ++run) {
    const work = mkdtempSync(join(tmpdir(), "korvane-bench-"));
    const key = join(work, "SOFTWARE/Orrinworks/Korvane");
    mkdirSync(key, { recursive: true });
    writeFileSync(join(key, "CurrentLevel"), "dword:00000003\n");
    const out = spawnSync(join(nativeBuild, "korvane"), ["--headless", "--timedemo",
      "--start-tick", String(header.startTick), "--data", join(nativeBuild, "Data.pkg"),
      "--settings", work, "--script", join(matches, name)], { encoding: "utf8" });
    rmSync(work, { recursive: true, force: true });
    native = best(native, split(out.stdout.split("\n")));
    const tab = await browser.newPage();
    await tab.goto(`${server.url}/index.html?script=/matches/${name}&start-tick=${header.startTick}` +
      "&level=3&timedemo=1");
    await tab.waitForFunction(() => window.korvane.done, null, { timeout: 120000 });
    web = best(web, split(await tab.evaluate(() => window.korvane.lines)));
    await tab.close();
  }
  console.log(`  ${name.padEnd(16)} ${native.startUp.toFixed(2).padStart(15)} ` +
    `${web.startUp.toFixed(1).padStart(6)} ${(web.startUp / native.startUp).toFixed(2).padStart(5)}x` +
    `   ${native.step.toFixed(0).padStart(11)} ${web.step.toFixed(0).padStart(7)}  ` +
    `${(web.step / native.step).toFixed(2)}x`);
}
await browser.close();
await server.close();
