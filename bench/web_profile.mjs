// SPDX-License-Identifier: MIT
// Where the page's time goes in one timedemo script: Chromium's sampling profiler over the
// script mode's run in its worker, self time by function, the highest first, for the whole
// program (what runs under callMain), its start-up before the first frame step, the frame steps
// (under app::FrameTimerProc) and what runs between them.
//   node bench/web_profile.mjs [MATCH] [TOP]   (MATCH a file of bench/matches, default
//                                               two_players.txt; TOP lines, default 25)
// Names are the wasm's own only in a build linked with --profiling-funcs (KORVANE_WEB_BUILD).
// CHROMIUM_JS_FLAGS as for web_figures.mjs ("--no-liftoff --no-wasm-lazy-compilation" shows
// the optimised code alone).
import { join } from "node:path";
import { launchBrowser, scriptHeader, sourceDir, startServer } from "../tests/web/support.mjs";

const match = process.argv[2] || "two_players.txt";
const top = Number(process.argv[3] || 25);
const header = scriptHeader(join(sourceDir, "bench/matches", match));
const server = await startServer();
const browser = await launchBrowser(process.env.CHROMIUM_JS_FLAGS ?
  [`--js-flags=${process.env.CHROMIUM_JS_FLAGS}`] : []);
const page = await browser.newPage();
// Script mode runs in a worker: the page's session attaches to it before it starts and talks
// to it through the target messages.
const cdp = await page.context().newCDPSession(page);
let worker = null;
let nextId = 1;
const replies = new Map();
const toWorker = (method, params = {}) => new Promise((resolve) => {
  const id = nextId++;
  replies.set(id, resolve);
  cdp.send("Target.sendMessageToTarget",
    { sessionId: worker, message: JSON.stringify({ id, method, params }) });
});
cdp.on("Target.receivedMessageFromTarget", ({ message }) => {
  const { id, result } = JSON.parse(message);
  if (replies.has(id)) replies.get(id)(result);
});
const attached = new Promise((resolve) => {
  cdp.on("Target.attachedToTarget", async ({ sessionId, targetInfo }) => {
    if (targetInfo.type !== "worker") return;
    worker = sessionId;
    await toWorker("Profiler.enable");
    await toWorker("Profiler.setSamplingInterval", { interval: 50 });
    await toWorker("Profiler.start");
    await toWorker("Runtime.runIfWaitingForDebugger");
    resolve();
  });
});
// The page ends its worker at the run's end: kept here until the profile is taken.
await page.addInitScript(() => {
  const terminate = Worker.prototype.terminate;
  Worker.prototype.terminate = function keep() {
    window.endWorker = () => terminate.call(this);
  };
});
await cdp.send("Target.setAutoAttach", { autoAttach: true, waitForDebuggerOnStart: true,
  flatten: false });
await page.goto(`${server.url}/index.html?script=/matches/${match}&start-tick=${header.startTick}` +
  "&level=3&timedemo=1");
await attached;
await page.waitForFunction(() => window.korvane.done, null, { timeout: 120000 });
const { profile } = await toWorker("Profiler.stop");
await page.evaluate(() => window.endWorker());
await browser.close();
await server.close();

// Self time of each node: the samples that landed in it, times their intervals; kept for the
// samples whose stack holds a frame of the given name.
const byId = new Map(profile.nodes.map((node) => [node.id, node]));
const parent = new Map();
for (const node of profile.nodes) for (const child of node.children || []) parent.set(child, node);
const under = (node, name) => {
  for (let at = node; at; at = parent.get(at.id)) {
    if (at.callFrame.functionName.startsWith(name)) return true;
  }
  return false;
};
// The samples from the first frame step on, whose time the timedemo divides by the steps.
const steps = "app::FrameTimerProc";
const firstStep = profile.samples.findIndex((id) => under(byId.get(id), steps));
function report(title, keep) {
  const self = new Map();
  let total = 0;
  for (let i = 0; i < profile.samples.length; ++i) {
    const node = byId.get(profile.samples[i]);
    if (!keep(node, i)) continue;
    const dt = profile.timeDeltas[i + 1] ?? 0;
    const frame = node.callFrame;
    const name = `${frame.functionName || "(anonymous)"} ${frame.url.split("/").pop()}`;
    self.set(name, (self.get(name) || 0) + dt);
    total += dt;
  }
  console.log(`${title}: ${(total / 1000).toFixed(1)} ms`);
  for (const [name, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, top)) {
    console.log(`${(us / 1000).toFixed(2).padStart(8)} ms ${(100 * us / total).toFixed(1).padStart(5)} %` +
      `  ${name.slice(0, 110)}`);
  }
}
report("the whole program (callMain)", (node) => under(node, "callMain"));
report("start-up, before the first frame step", (node, i) => i < firstStep && under(node, "callMain"));
report(`the frame steps (${steps})`, (node) => under(node, steps));
report("from the first frame step on, outside the steps",
  (node, i) => i >= firstStep && under(node, "callMain") && !under(node, steps));

// CALLERS=NAME: the stacks (four frames up) that led to the functions whose name starts so.
if (process.env.CALLERS) {
  const stacks = new Map();
  for (let i = 0; i < profile.samples.length; ++i) {
    const node = byId.get(profile.samples[i]);
    if (!node.callFrame.functionName.startsWith(process.env.CALLERS)) continue;
    const names = [];
    for (let at = node, n = 0; at && n < 5; at = parent.get(at.id), ++n) {
      names.push(at.callFrame.functionName.replace(/\(.*/, "") || "(anonymous)");
    }
    const key = names.join(" < ");
    stacks.set(key, (stacks.get(key) || 0) + (profile.timeDeltas[i + 1] ?? 0));
  }
  console.log(`callers of ${process.env.CALLERS}:`);
  for (const [key, us] of [...stacks].sort((a, b) => b[1] - a[1]).slice(0, top)) {
    console.log(`${(us / 1000).toFixed(2).padStart(8)} ms  ${key}`);
  }
}
