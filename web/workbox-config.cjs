// SPDX-License-Identifier: MIT
// The page's service worker, generated at build time in the web build's folder (the working
// directory): every file a game needs is precached with its content's hash, so a new build
// replaces what changed and the page never mixes an old program with a new Data.pkg.
module.exports = {
  globDirectory: process.cwd(),
  globPatterns: [
    "index.html", "korvane.js", "korvane.wasm", "page/*.js", "korvane.css",
    "manifest.webmanifest", "Data.pkg", "icons/korvane-{32,192,512,maskable-512}.png",
  ],
  swDest: "sw.js",
  maximumFileSizeToCacheInBytes: 8 * 1024 * 1024,
  // A new worker takes over at once; the page starts again if that happens before its game
  // has begun, and a running game already holds everything it loads.
  skipWaiting: true,
  clientsClaim: true,
  cleanupOutdatedCaches: true,
  navigateFallback: "index.html",
  // Query strings (?script=..., ?data=...) are for tests; they name the same page.
  ignoreURLParametersMatching: [/.*/],
  inlineWorkboxRuntime: true,
  sourcemap: false,
  mode: "production",
};
