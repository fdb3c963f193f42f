// SPDX-License-Identifier: MIT
// Lighthouse (mobile, its defaults) finds nothing wrong with the page's accessibility: among
// other things the viewport lets a reader zoom, the game itself keeping taps, pinches and long
// presses to itself by touch-action (phone.test.mjs plays those).
import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { chromiumPath, sourceDir, startServer } from "./support.mjs";

const modules = join(sourceDir, "web/node_modules");
const { default: lighthouse } = await import(join(modules, "lighthouse/core/index.js"));
const { launch } = await import(join(modules, "chrome-launcher/dist/index.js"));

// A run takes tens of seconds on two busy cores; this is only a bound on a hung one.
const RUN_MS = 5 * 60 * 1000;

describe("Lighthouse on the page", () => {
  let server;
  let chrome;
  before(async () => {
    server = await startServer();
    chrome = await launch({ chromePath: chromiumPath(), chromeFlags: ["--headless=new", "--no-sandbox",
      "--disable-gpu", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"] });
  });
  after(async () => {
    await chrome?.kill();
    await server?.close();
  });

  test("scores the accessibility 1", { timeout: RUN_MS }, async () => {
    const started = Date.now();
    const result = await lighthouse(`${server.url}/index.html`,
      { port: chrome.port, onlyCategories: ["accessibility"], logLevel: "error" });
    const seconds = (Date.now() - started) / 1000;
    const { score } = result.lhr.categories.accessibility;
    const failing = Object.values(result.lhr.audits)
      .filter((audit) => audit.scoreDisplayMode === "binary" && audit.score !== 1)
      .map((audit) => `${audit.id}: ${audit.title}`);
    console.log(`# accessibility ${score} in ${seconds.toFixed(1)} s`);
    assert.deepEqual(failing, []);
    assert.equal(score, 1);
  });
});
