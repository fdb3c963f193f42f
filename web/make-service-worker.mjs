// SPDX-License-Identifier: MIT
// Writes the page's service worker into a web build:
//   node web/make-service-worker.mjs BUILD_FOLDER
// workbox-build lists the files a game needs, and each is named in the worker (web/sw.js) with
// the SHA-256 of its content, which the worker checks every copy against.
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { injectManifest } from "workbox-build";

const build = resolve(process.argv[2] || ".");
const here = fileURLToPath(new URL(".", import.meta.url));

const withContentHashes = async (entries) => ({
  manifest: entries.map((entry) => ({
    url: entry.url,
    revision: createHash("sha256").update(readFileSync(join(build, entry.url))).digest("hex"),
  })),
  warnings: [],
});

try {
  const { warnings } = await injectManifest({
    swSrc: join(here, "sw.js"),
    swDest: join(build, "sw.js"),
    globDirectory: build,
    // The tab's 32-pixel icon is the one file sent twice: the browser fetches it past the HTTP
    // cache (1.8 KB).
    globPatterns: [
      "index.html", "korvane.js", "korvane.wasm", "page/main.js",
      "manifest.webmanifest", "Data.pkg", "icons/korvane-{32,192,512,maskable-512}.png",
    ],
    maximumFileSizeToCacheInBytes: 8 * 1024 * 1024,
    manifestTransforms: [withContentHashes],
  });
  for (const warning of warnings) console.error(`make-service-worker: ${warning}`);
  if (warnings.length > 0) process.exit(1);
} catch (error) {
  console.error(`make-service-worker: ${join(build, "sw.js")}: ${error.message}`);
  process.exit(1);
}
