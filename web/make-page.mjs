// SPDX-License-Identifier: MIT
// Writes the page of a web build:
//   node web/make-page.mjs BUILD_FOLDER
// - page/main.js: the page's modules (web/page, with the build's page/input-codes.js) bundled
//   by rollup into one, so that they come in one request rather than one import after another
//   (on a slow link every request waits its round trip, and a browser opens only a few at once);
// - index.html: web/index.html with its style (korvane.css) and its first script (page/boot.js)
//   written into it, so that the start card shows and the downloads start with the page's first
//   bytes, a round trip or two before any other file could arrive; and a modulepreload of
//   page/main.js.
import { readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { rollup } from "rollup";

const build = resolve(process.argv[2] || ".");
const here = fileURLToPath(new URL(".", import.meta.url));
const out = join(build, "index.html");

function fail(message) {
  console.error(`make-page: ${out}: ${message}`);
  process.exit(1);
}

// The page's modules as one; the input codes are the build's.
async function bundle() {
  const codes = join(build, "page/input-codes.js");
  const modules = await rollup({
    input: join(here, "page/main.js"),
    plugins: [{ name: "input-codes", resolveId: (id) => (id === "./input-codes.js" ? codes : null) }],
    onwarn: (warning) => fail(`rollup: ${warning.message}`),
  });
  await modules.write({ file: join(build, "page/main.js"), format: "es" });
  await modules.close();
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
try {
  await bundle();
} catch (error) {
  fail(`page/main.js: ${error.message}`);
}
const preloads = '<link rel="modulepreload" href="page/main.js">';
let page = replaceOnce(html, '<link rel="stylesheet" href="korvane.css">',
  `<style>\n${style}</style>\n${preloads}`);
page = replaceOnce(page, '<script src="page/boot.js"></script>', `<script>\n${boot}</script>`);
writeFileSync(out, page);
