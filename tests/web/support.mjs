// SPDX-License-Identifier: MIT
// What the browser tests share: a static server for the web build (gzip where a server would
// use it, counting the bytes it sends), Debian's chromium through playwright-core, the page's
// script mode, and the native headless program to compare it with.
import { execFileSync, spawnSync } from "node:child_process";
import { createReadStream, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync,
  rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import { createGzip } from "node:zlib";
import { fileURLToPath } from "node:url";
import { after, before } from "node:test";

const here = fileURLToPath(new URL(".", import.meta.url));
export const sourceDir = resolve(here, "../..");
export const webBuild = resolve(process.env.KORVANE_WEB_BUILD || join(sourceDir, "build-web"));
export const nativeBuild = resolve(process.env.KORVANE_BUILD || join(sourceDir, "build"));
export const scriptsDir = join(here, "scripts");

const { chromium } = await import(join(sourceDir, "web/node_modules/playwright-core/index.mjs"));

const types = {
  ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
  ".png": "image/png", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".txt": "text/plain", ".pkg": "application/octet-stream",
};
// What a server compresses: text and the wasm. Data.pkg holds JPEG, PNG and WAV already packed
// or not worth it for a server's default rules either way; it is measured as sent.
const compressed = new Set([".html", ".js", ".css", ".wasm", ".json", ".webmanifest", ".txt"]);

// Serves folder at 127.0.0.1; /scripts/ serves tests/web/scripts, /matches/ bench/matches.
// A file asked for with ?cut=N is sent cut after N bytes.
// sent: the bytes sent for each path, its first download apart from the later ones.
export async function startServer(folder = webBuild) {
  const sent = new Map();
  const server = createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    let path = decodeURIComponent(url.pathname);
    let root = folder;
    if (path.startsWith("/scripts/")) {
      root = scriptsDir;
      path = path.slice("/scripts".length);
    } else if (path.startsWith("/matches/")) {
      root = join(sourceDir, "bench/matches");
      path = path.slice("/matches".length);
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found");
      return;
    }
    // ?drop=N: the whole length announced, the connection dropped after N bytes; ?stall=N: N
    // bytes, then nothing more.
    for (const how of ["drop", "stall"]) {
      if (!url.searchParams.has(how)) continue;
      const bytes = readFileSync(file);
      response.writeHead(200, { "Content-Type": "application/octet-stream",
        "Content-Length": bytes.length });
      response.write(bytes.subarray(0, Number(url.searchParams.get(how))));
      if (how === "drop") setTimeout(() => response.destroy(), 50);
      return;
    }
    // ?cut=N: only the first N bytes, as a damaged download.
    const cut = url.searchParams.has("cut") ? Number(url.searchParams.get("cut")) : null;
    if (cut !== null) {
      response.writeHead(200, { "Content-Type": "application/octet-stream" });
      response.end(readFileSync(file).subarray(0, cut));
      return;
    }
    const type = types[extname(file)] || "application/octet-stream";
    const gzip = compressed.has(extname(file)) &&
      /\bgzip\b/.test(request.headers["accept-encoding"] || "");
    const headers = { "Content-Type": type, "Cache-Control": "no-cache" };
    if (gzip) headers["Content-Encoding"] = "gzip";
    else headers["Content-Length"] = statSync(file).size;
    response.writeHead(200, headers);
    let count = 0;
    const body = gzip ? createReadStream(file).pipe(createGzip({ level: 9 })) : createReadStream(file);
    body.on("data", (chunk) => { count += chunk.length; });
    // A second download of a file is the service worker's copy of it.
    const key = sent.has(path) ? `${path} (worker)` : path;
    if (!sent.has(key)) sent.set(key, 0);
    body.on("end", () => sent.set(key, sent.get(key) + count));
    body.pipe(response);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    sent,
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  };
}

// One server of the web build and one browser for a test file's tests, made before the first
// and closed after the last: read run.server and run.browser inside the tests.
export function serveAndBrowse() {
  const run = { server: null, browser: null };
  before(async () => {
    run.server = await startServer();
    run.browser = await launchBrowser();
  });
  after(async () => {
    await run.browser?.close();
    await run.server?.close();
  });
  return run;
}

export function chromiumPath() {
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"])
    .toString().trim();
}

// extra: further switches, such as the benchmarks' engine flags.
export async function launchBrowser(extra = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required",
      ...extra],
  });
}

// Everything the console says, and every uncaught error, of a page.
export function watchConsole(page) {
  const said = [];
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") {
      said.push(`${message.type()}: ${message.text()}`);
    }
  });
  page.on("pageerror", (error) => said.push(`pageerror: ${error.message}`));
  return said;
}

// The start tick a script's header names ("# start-tick: T"), and whether it wants every level.
export function scriptHeader(path) {
  const text = readFileSync(path, "utf8");
  const tick = /^# start-tick: *(\d+)/m.exec(text);
  return { startTick: tick ? Number(tick[1]) : 0, level: /CurrentLevel" 3 stored/.test(text) ? 3 : 0 };
}

// A script in the page: its state lines, shots (PNG data URLs) and exit code.
export async function runInPage(browser, serverUrl, scriptUrl, { startTick = 0, level = 0 } = {}) {
  const page = await browser.newPage();
  const said = watchConsole(page);
  await page.goto(`${serverUrl}/index.html?script=${encodeURIComponent(scriptUrl)}` +
    `&start-tick=${startTick}&level=${level}`);
  await page.waitForFunction(() => window.korvane && window.korvane.done, null, { timeout: 120000 });
  const result = await page.evaluate(() => ({
    lines: window.korvane.lines, shots: window.korvane.shots, exitCode: window.korvane.exitCode,
    failed: window.korvane.failed || null,
  }));
  await page.close();
  return { ...result, said };
}

// The same script run by korvane --headless.
export function runNative(scriptPath, { startTick = 0, level = 0 } = {}) {
  const work = mkdtempSync(join(tmpdir(), "korvane-web-"));
  const settings = join(work, "settings");
  if (level > 0) {
    const key = join(settings, "SOFTWARE/Orrinworks/Korvane");
    mkdirSync(key, { recursive: true });
    writeFileSync(join(key, "CurrentLevel"), `dword:${level.toString(16).padStart(8, "0")}\n`);
  }
  const shotsDir = join(work, "shots");
  const run = spawnSync(join(nativeBuild, "korvane"), ["--headless", "--script", scriptPath,
    "--start-tick", String(startTick), "--data", join(nativeBuild, "Data.pkg"),
    "--settings", settings, "--shots", shotsDir], { encoding: "utf8" });
  const shots = {};
  if (existsSync(shotsDir)) {
    for (const name of readdirSync(shotsDir)) {
      shots[name.replace(/\.png$/, "")] =
        `data:image/png;base64,${readFileSync(join(shotsDir, name)).toString("base64")}`;
    }
  }
  rmSync(work, { recursive: true, force: true });
  return { lines: run.stdout.split("\n").filter((l) => l.length > 0), shots, exitCode: run.status,
    stderr: run.stderr };
}

// A state line with the heap figure taken out, which differs between allocators.
export function withoutHeap(line) {
  const state = JSON.parse(line);
  delete state.heapInUse;
  return state;
}

// How two PNG data URLs differ, decoded by the browser: pixels differing at all, and the
// largest difference of one channel in 8-bit levels.
export async function compareShots(page, a, b) {
  return page.evaluate(async ([first, second]) => {
    const pixels = async (url) => {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return { width: image.width, height: image.height,
        data: context.getImageData(0, 0, image.width, image.height).data };
    };
    const [x, y] = await Promise.all([pixels(first), pixels(second)]);
    if (x.width !== y.width || x.height !== y.height) return { sameSize: false };
    let differing = 0;
    let largest = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let here = 0;
      for (let c = 0; c < 3; ++c) here = Math.max(here, Math.abs(x.data[i + c] - y.data[i + c]));
      if (here > 0) differing += 1;
      largest = Math.max(largest, here);
    }
    return { sameSize: true, differing, largest, pixels: x.width * x.height };
  }, [a, b]);
}
