// SPDX-License-Identifier: MIT
// The server of `make web-run` (scripts/serve-web.py): a first visit, up to the worker holding
// every file for the next one offline, sends each file once, text and the wasm compressed.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { launchBrowser, sourceDir, webBuild } from "./support.mjs";

// Playing a friend brought the online match's protocol (Boost.JSON) into the wasm: about 40 KB
// of the first visit's compressed bytes.
const FIRST_VISIT_BUDGET = 750 * 1000;

describe("make web-run's server", () => {
  let server;
  let browser;
  let url;
  const log = [];
  before(async () => {
    server = spawn("python3", [join(sourceDir, "scripts/serve-web.py"), webBuild, "0"],
      { stdio: ["ignore", "pipe", "pipe"] });
    server.stderr.setEncoding("utf8");
    let partial = "";
    server.stderr.on("data", (chunk) => {
      const lines = (partial + chunk).split("\n");
      partial = lines.pop();
      log.push(...lines);
    });
    server.stdout.setEncoding("utf8");
    const [first] = await once(server.stdout, "data");
    url = /http:\/\/\S+/.exec(first)[0];
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    server?.kill();
  });

  // The page by its own name, and by its folder's.
  for (const entry of ["index.html", ""]) {
    test(`a first visit to /${entry} sends each file once, compressed, within its budget`, async () => {
      log.length = 0;
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
      const page = await context.newPage();
      const encodings = new Map();
      page.on("response", (response) => {
        const path = new URL(response.url()).pathname;
        encodings.set(path === "/" ? "/index.html" : path, response.headers()["content-encoding"]);
      });
      await page.goto(`${url}${entry}`);
      await page.click("#play");
      await page.waitForFunction(() => JSON.parse(window.korvane.state()).running === 1, null,
        { timeout: 30000 });
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await context.close();

      const sent = log.map((line) => /^GET (\S+) (\d+) (\d+)$/.exec(line)).filter(Boolean)
        .map(([, path, status, bytes]) => ({ path: path.split("?")[0].replace(/^\/$/, "/index.html"),
          status, bytes: +bytes }));
      // 304: the browser asked again and was told its copy stands, no file sent.
      assert.deepEqual(sent.filter((s) => !["200", "304"].includes(s.status)), [],
        "every file is there");
      const times = new Map();
      for (const { path, status } of sent) {
        if (status === "200") times.set(path, (times.get(path) || 0) + 1);
      }
      const again = [...times].filter(([, n]) => n > 1);
      assert.deepEqual(again, [], "no file sent twice");
      for (const path of ["/index.html", "/korvane.js", "/korvane.wasm", "/page/main.js",
        "/Data.pkg", "/sw.js"]) assert.ok(times.has(path), `${path} was fetched`);
      for (const path of ["/index.html", "/korvane.js", "/korvane.wasm", "/page/main.js"]) {
        assert.equal(encodings.get(path), "gzip", `${path} is sent compressed`);
      }
      const total = sent.reduce((sum, s) => sum + s.bytes, 0);
      console.log(`first visit: ${sent.length} answers, ${total} bytes`);
      assert.ok(total <= FIRST_VISIT_BUDGET, `${total} bytes sent, budget ${FIRST_VISIT_BUDGET}`);
    });
  }
});
