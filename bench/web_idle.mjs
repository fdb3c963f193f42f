// SPDX-License-Identifier: MIT
// The page's main-thread time while the game idles, against the native window's CPU in the
// same run:
//   node bench/web_idle.mjs [SECONDS]   (after make web; default 20 s a screen)
// The page (headless Chromium, desktop viewport, the frame at 2x) idles on the selection screen
// and then on a two-player game's screen; its main thread's busy time is Chromium's own count
// (the Performance domain's TaskDuration) over SECONDS. Then bench/cpu_idle.sh measures the
// native SDL window (KORVANE_BUILD's korvane, at 2x under Xvfb) on the same two screens.
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { loadavg } from "node:os";
import { launchBrowser, nativeBuild, sourceDir, startServer } from "../tests/web/support.mjs";
import { START, TWO_PLAYERS, openGame } from "../tests/web/game_page.mjs";

const seconds = Number(process.argv[2] || 20);
const server = await startServer();
const browser = await launchBrowser();
const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
const game = await openGame(context, server.url);
const cdp = await context.newCDPSession(game.page);
await cdp.send("Performance.enable");
const busy = async () => {
  const { metrics } = await cdp.send("Performance.getMetrics");
  const value = (name) => metrics.find((m) => m.name === name).value;
  return { task: value("TaskDuration"), script: value("ScriptDuration"), at: value("Timestamp") };
};
async function measure(title) {
  // A few seconds first, for the screen's first drawing and the engine's optimised code.
  await game.page.waitForTimeout(3000);
  const frames = await game.page.evaluate(() => window.korvane.framesRun);
  const before = await busy();
  await game.page.waitForTimeout(seconds * 1000);
  const after = await busy();
  const ran = await game.page.evaluate(() => window.korvane.framesRun) - frames;
  const wall = after.at - before.at;
  console.log(`page, ${title}: main thread ${(100 * (after.task - before.task) / wall).toFixed(2)} % ` +
    `of one core (script ${(100 * (after.script - before.script) / wall).toFixed(2)} %), ` +
    `${(ran / wall).toFixed(0)} frames/s, over ${wall.toFixed(1)} s, load ` +
    `${loadavg()[0].toFixed(1)}`);
}
await game.start();
await game.untilSelection();
await measure("selection screen");
await game.tap(TWO_PLAYERS);
await game.tap(START);
await game.waitFor((s) => s.gameState === 1);
await measure("two-player game screen");
await context.close();
await browser.close();
await server.close();

for (const screen of ["selection", "game"]) {
  const out = spawnSync("sh", [join(sourceDir, "bench/cpu_idle.sh"), join(nativeBuild, "korvane"),
    String(seconds)], { encoding: "utf8", env: { ...process.env, SCREEN: screen } });
  const said = (out.stdout + out.stderr).trim();
  if (out.status !== 0) {
    console.error(`web_idle: bench/cpu_idle.sh (${screen}) failed: ${said}`);
    process.exitCode = 1;
    continue;
  }
  console.log(`native window, ${screen} screen: ${said}, load ${loadavg()[0].toFixed(1)}`);
}
