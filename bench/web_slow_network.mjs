// SPDX-License-Identifier: MIT
// The page on a slow network, as a player on a poor mobile link meets it:
//   node bench/web_slow_network.mjs [RUNS]   (after make web; KORVANE_WEB_BUILD as for the tests)
// Chromium's own "Slow 3G" (2 s latency a request, 50 000 bytes a second each way) on a first
// visit, against the tests' gzip server. Each run gives, in ms from navigation: the first paint
// of the card, the first move of its progress bar, the tap (made as soon as the card's button
// can be clicked), the first logo frame, and the selection screen. RUNS defaults to 3; the
// median of each figure is printed last.
import { launchBrowser, startServer } from "../tests/web/support.mjs";

const runs = Number(process.argv[2] || 3);
const SLOW_3G = { offline: false, latency: 2000, downloadThroughput: 50000,
  uploadThroughput: 50000 };

// Seen from inside the page: when the progress bar first moved.
function watchProgress() {
  const look = () => {
    const bar = document.getElementById("progress");
    if (bar && bar.value > 0 && !window.progressAt) window.progressAt = performance.now();
    if (!window.progressAt) requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function oneRun(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.addInitScript(watchProgress);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", SLOW_3G);
  await page.goto(`${url}/index.html`, { waitUntil: "commit", timeout: 120000 });
  await page.click("#play", { timeout: 120000 });
  await page.waitForFunction(() => window.korvane && window.korvane.firstFrameAt !== null, null,
    { timeout: 120000, polling: 50 });
  await page.waitForFunction(() => JSON.parse(window.korvane.state()).running === 1, null,
    { timeout: 120000, polling: 50 });
  const figures = await page.evaluate(() => {
    const paint = performance.getEntriesByName("first-contentful-paint")[0];
    return { card: paint ? paint.startTime : NaN, progress: window.progressAt || NaN,
      tap: window.korvane.tappedAt, logo: window.korvane.firstFrameAt,
      selection: performance.now() };
  });
  await context.close();
  return figures;
}

const server = await startServer();
const browser = await launchBrowser();
const all = [];
const show = (label, f) => console.log(`${label.padEnd(8)} card ${f.card.toFixed(0).padStart(6)}` +
  `  progress ${f.progress.toFixed(0).padStart(6)}  tap ${f.tap.toFixed(0).padStart(6)}` +
  `  first logo ${f.logo.toFixed(0).padStart(6)}  selection ${f.selection.toFixed(0).padStart(6)}`);
for (let run = 1; run <= runs; ++run) {
  const figures = await oneRun(browser, server.url);
  all.push(figures);
  show(`run ${run}`, figures);
}
const median = (key) => {
  const sorted = all.map((f) => f[key]).sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
show("median", Object.fromEntries(Object.keys(all[0]).map((key) => [key, median(key)])));
console.log("(goal: the card within 3000 ms, the first logo within 12000 ms)");
await browser.close();
await server.close();
