// SPDX-License-Identifier: MIT
// The page's CPU while the game idles, beside the floor pages and the native window, in one run:
//   node bench/web_idle.mjs [SECONDS]   (after make web; default 20 s a measure)
// The page (headless Chromium, desktop viewport, the frame at 2x) idles on the selection screen
// and then on an Easy game's screen waiting for the first mark (a still screen). Each measure gives the whole browser's CPU (utime +
// stime of every process of Chromium, from /proc) and the page's main thread (Chromium's own
// count, the Performance domain's TaskDuration, with ScriptDuration its part in script and the
// wasm), with the frame steps and the rows put into the canvas a step. Then the floors in the
// same browser (bench/floors/timer_page.html): a page that does nothing, an empty
// requestAnimationFrame loop, and a 45 ms timer putting as many rows a step as the game's
// screen did. Last, bench/cpu_idle.sh measures the native SDL window (KORVANE_BUILD's korvane,
// at 2x under Xvfb) on the same two screens beside its floor program, when that was built.
// OTHER_WEB_BUILD=FOLDER measures a second build's page too (another commit's build-web).
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { loadavg } from "node:os";
import { launchBrowser, nativeBuild, sourceDir, startServer, webBuild } from "../tests/web/support.mjs";
import { EASY, START, openGame } from "../tests/web/game_page.mjs";

const seconds = Number(process.argv[2] || 20);
const tick = Number(spawnSync("getconf", ["CLK_TCK"], { encoding: "utf8" }).stdout) || 100;
const STEP_MS = 45;

// utime + stime of every process below this one (Chromium's browser, renderers, GPU, utility).
function browserTicks() {
  const parent = new Map();
  const ticks = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    let stat = "";
    try {
      stat = readFileSync(`/proc/${name}/stat`, "utf8");
    } catch {
      continue;  // ended meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    parent.set(Number(name), Number(fields[1]));
    ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
  }
  let sum = 0;
  for (const [pid, value] of ticks) {
    for (let up = parent.get(pid); up !== undefined && up > 1; up = parent.get(up)) {
      if (up === process.pid) {
        sum += value;
        break;
      }
    }
  }
  return sum;
}

async function measure(page, title, counts) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const busy = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    const value = (name) => metrics.find((m) => m.name === name).value;
    return { task: value("TaskDuration"), script: value("ScriptDuration"), at: value("Timestamp") };
  };
  // A few seconds first, for the screen's first drawing and the engine's optimised code.
  await page.waitForTimeout(3000);
  const countsBefore = counts ? await page.evaluate(counts) : null;
  const before = await busy();
  const ticksBefore = browserTicks();
  await page.waitForTimeout(seconds * 1000);
  const ticksAfter = browserTicks();
  const after = await busy();
  const wall = after.at - before.at;
  let extra = "";
  let rowsPerStep = 0;
  if (counts) {
    const countsAfter = await page.evaluate(counts);
    rowsPerStep = (countsAfter.rows - countsBefore.rows) / (wall * 1000 / STEP_MS);
    extra = `, ${((countsAfter.runs - countsBefore.runs) / wall).toFixed(1)} calls of the ` +
      `program/s, ${rowsPerStep.toFixed(1)} rows put a step`;
  }
  console.log(`${title}: whole browser ${(100 * (ticksAfter - ticksBefore) / tick / wall).toFixed(2)} % ` +
    `of one core, main thread ${(100 * (after.task - before.task) / wall).toFixed(2)} % ` +
    `(script ${(100 * (after.script - before.script) / wall).toFixed(2)} %)${extra}, ` +
    `over ${wall.toFixed(1)} s, load ${loadavg()[0].toFixed(1)}`);
  await cdp.detach();
  return Math.round(rowsPerStep);
}

const gameCounts = () => ({ runs: window.korvane.framesRun, rows: window.korvane.rowsDrawn });

const browser = await launchBrowser();
const builds = [["page", webBuild]];
if (process.env.OTHER_WEB_BUILD) builds.push(["other page", process.env.OTHER_WEB_BUILD]);
const rows = { selection: 0, game: 0 };
for (const [label, folder] of builds) {
  const server = await startServer(folder);
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const game = await openGame(context, server.url);
  await game.start();
  await game.untilSelection();
  const selection = await measure(game.page, `${label}, selection screen`, gameCounts);
  await game.tap(EASY);
  await game.tap(START);
  await game.waitFor((s) => s.gameState === 1);
  const still = await measure(game.page, `${label}, an Easy game's screen`, gameCounts);
  if (label === "page") Object.assign(rows, { selection, game: still });
  await context.close();
  await server.close();
}

const floors = await startServer(join(sourceDir, "bench/floors"));
const floorPages = [["floor: a page doing nothing", ""], ["floor: an empty requestAnimationFrame loop", "raf"],
  [`floor: a ${STEP_MS} ms timer`, `timer=${STEP_MS}`],
  [`floor: a ${STEP_MS} ms timer putting ${rows.selection} rows (the selection screen's)`,
    `timer=${STEP_MS}&rows=${rows.selection}`],
  [`floor: a ${STEP_MS} ms timer putting ${rows.game} rows (the game screen's)`,
    `timer=${STEP_MS}&rows=${rows.game}`]];
for (const [title, query] of floorPages) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(`${floors.url}/timer_page.html?${query}`);
  await measure(page, title, null);
  await context.close();
}
await floors.close();
await browser.close();

const floorProgram = join(nativeBuild, "bench/bare_window");
for (const screen of ["selection", "easy"]) {
  const env = { ...process.env, SCREEN: screen };
  if (existsSync(floorProgram)) env.FLOOR = floorProgram;
  const out = spawnSync("sh", [join(sourceDir, "bench/cpu_idle.sh"), join(nativeBuild, "korvane"),
    String(seconds)], { encoding: "utf8", env });
  const said = (out.stdout + out.stderr).trim();
  if (out.status !== 0) {
    console.error(`web_idle: bench/cpu_idle.sh (${screen}) failed: ${said}`);
    process.exitCode = 1;
    continue;
  }
  console.log(`native window, ${screen} screen: ${said}, load ${loadavg()[0].toFixed(1)}`);
}
