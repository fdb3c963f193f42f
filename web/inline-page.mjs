// SPDX-License-Identifier: MIT
// Writes the page of a web build:
//   node web/inline-page.mjs BUILD_FOLDER
// web/index.html with its style (korvane.css) and its first script (page/boot.js) written into
// it, so that the start card shows and the downloads start with the page's first bytes, on a
// slow link a round trip or two before any other file could arrive; and a modulepreload for
// every module page/main.js reaches in the build, so that they are asked for all at once
// rather than one import after another.
import { readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const build = resolve(process.argv[2] || ".");
const here = fileURLToPath(new URL(".", import.meta.url));
const out = join(build, "index.html");

function fail(message) {
  console.error(`inline-page: ${out}: ${message}`);
  process.exit(1);
}

// The modules a module imports, by their names in page/, each after the ones it imports.
function modulesFrom(name, seen = new Set()) {
  if (seen.has(name)) return [];
  seen.add(name);
  let text;
  try {
    text = readFileSync(join(build, "page", name), "utf8");
  } catch (error) {
    fail(`page/${name}: ${error.message}`);
  }
  const order = [];
  for (const [, imported] of text.matchAll(/^import\s+(?:[^;]*?\sfrom\s+)?"\.\/([\w-]+\.js)";/gms)) {
    order.push(...modulesFrom(imported, seen));
  }
  order.push(name);
  return order;
}

function replaceOnce(text, marker, by) {
  const at = text.indexOf(marker);
  if (at < 0 || text.indexOf(marker, at + 1) >= 0) fail(`web/index.html needs one ${marker}`);
  return text.slice(0, at) + by + text.slice(at + marker.length);
}

const html = readFileSync(join(here, "index.html"), "utf8");
const style = readFileSync(join(here, "korvane.css"), "utf8");
const boot = readFileSync(join(here, "page/boot.js"), "utf8");
if (/<\/(script|style)/i.test(boot + style)) fail("the style or page/boot.js closes its own tag");
const preloads = modulesFrom("main.js")
  .map((name) => `<link rel="modulepreload" href="page/${name}">`).join("\n");
let page = replaceOnce(html, '<link rel="stylesheet" href="korvane.css">',
  `<style>\n${style}</style>\n${preloads}`);
page = replaceOnce(page, '<script src="page/boot.js"></script>', `<script>\n${boot}</script>`);
writeFileSync(out, page);
