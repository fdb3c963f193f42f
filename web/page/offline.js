// SPDX-License-Identifier: MIT
// Offline: the service worker precaches the page. A worker that replaces an older one before
// the game has begun starts the page again, so that nothing old runs with anything new. A
// first visit registers the worker only once the game runs, so that its own downloads of every
// file do not hold up the page's.
import { korvane } from "./record.js";

export function watchServiceWorker() {
  if (!("serviceWorker" in navigator)) return;
  const hadController = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    if (hadController && !korvane.started) location.reload();
  });
}

export function registerServiceWorker() {
  if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
}
