// SPDX-License-Identifier: MIT
// One tab plays at a time, as one copy of the game runs natively: the tab that plays holds a
// Web Lock while it is open. A second tab says so and, asked to, takes the lock from the first,
// which stops and says where the game went. The stored level only ever rises, so a tab that
// stops loses nothing the other has.
const LOCK = "korvane-game";
// Held until the page goes away; let go at once then, so that a reload finds it free.
const untilPageHide = () => new Promise((resolve) => {
  addEventListener("pagehide", resolve, { once: true });
});

// A lock taken from this tab rejects its request; any other failure is the browser's own.
function watchLoss(request, onLost) {
  request.catch((error) => {
    if (error && error.name === "AbortError") onLost();
  });
}

// Whether this tab has the game: true at once if no other tab holds it (or the browser has no
// locks), false if one does.
export function holdGame(onLost) {
  if (!navigator.locks) return Promise.resolve(true);
  return new Promise((resolve) => {
    watchLoss(navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
      resolve(lock !== null);
      return lock ? untilPageHide() : null;
    }), onLost);
  });
}

// Takes the game from the tab that holds it.
export function takeGame(onLost) {
  return new Promise((resolve) => {
    watchLoss(navigator.locks.request(LOCK, { steal: true }, () => {
      resolve();
      return untilPageHide();
    }), onLost);
  });
}
