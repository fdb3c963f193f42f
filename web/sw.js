// SPDX-License-Identifier: MIT
// The page's service worker: it keeps every file of one build, so the game starts offline
// after one visit and never mixes an old program with a new Data.pkg. The build writes the
// list of files, each with the SHA-256 of its content, into FILES.
// Each file is taken from where it already is before it is downloaded: the worker's cache of
// the build before (what did not change), then the browser's HTTP cache (what the page has
// just fetched), each copy checked against its hash, so a first visit sends every file once.
const FILES = self.__WB_MANIFEST;
const PREFIX = "korvane-";

// One cache a build, named by the hashes of its files.
function buildName() {
  let hash = 0x811c9dc5;
  for (const { url, revision } of FILES) {
    for (const c of `${url} ${revision};`) hash = Math.imul(hash ^ c.charCodeAt(0), 0x01000193);
  }
  return `${PREFIX}${(hash >>> 0).toString(16).padStart(8, "0")}`;
}
const CACHE = buildName();
const scope = new URL(self.registration.scope);
const urls = new Map(FILES.map(({ url, revision }) => [new URL(url, scope).href, revision]));

async function sha256(response) {
  const digest = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

// The response if it holds the file as built, else null.
async function checked(response, revision) {
  if (!response || !response.ok || response.type === "opaque") return null;
  return (await sha256(response)) === revision ? response : null;
}

async function earlierCopy(url, revision) {
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX) || name === CACHE) continue;
    const copy = await checked(await (await caches.open(name)).match(url), revision);
    if (copy) return copy;
  }
  return null;
}

// The page itself may have been fetched as its folder ("/") rather than as index.html.
async function httpCacheCopy(url, revision) {
  const names = url.endsWith("/index.html") ? [url, url.slice(0, -"index.html".length)] : [url];
  for (const name of names) {
    try {
      const copy = await checked(await fetch(name, { cache: "only-if-cached", mode: "same-origin" }),
        revision);
      if (copy) return copy;
    } catch (e) {
      // not in the HTTP cache
    }
  }
  return null;
}

async function download(url, revision) {
  const copy = await checked(await fetch(url, { cache: "reload" }), revision);
  if (!copy) throw new Error(`${url} is not the file this build made`);
  return copy;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all([...urls].map(async ([url, revision]) => {
      if (await checked(await cache.match(url), revision)) return;
      const copy = (await earlierCopy(url, revision)) || (await httpCacheCopy(url, revision)) ||
        (await download(url, revision));
      await cache.put(url, copy);
    }));
    // A new build takes over at once; the page starts again if that happens before its game has
    // begun, and a running game already holds everything it loads.
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      // Older builds, and the caches of the Workbox worker that came before this one.
      if ((name.startsWith(PREFIX) && name !== CACHE) || name.startsWith("workbox-precache")) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

// A file of the build from the cache; query strings (?script=..., ?data=...) name the same
// file, a folder its index.html, and any other page of the scope the game's page.
function cachedUrl(request) {
  const url = new URL(request.url);
  if (url.origin !== scope.origin) return null;
  let path = url.origin + url.pathname;
  if (path.endsWith("/")) path += "index.html";
  if (urls.has(path)) return path;
  if (request.mode === "navigate" && path.startsWith(scope.href)) return new URL("index.html", scope).href;
  return null;
}

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const url = cachedUrl(event.request);
  if (!url) return;
  event.respondWith((async () => {
    const cached = await (await caches.open(CACHE)).match(url);
    return cached || fetch(event.request);
  })());
});
