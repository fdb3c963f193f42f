// SPDX-License-Identifier: MIT
// The page's downloads, which its first script (boot.js, written into index.html by the build)
// starts with the page's first bytes: LoadFailure, fetchBytes(url, { onProgress, stallMs }),
// and the program's, the wasm's and Data.pkg's bytes on their way (downloads).
const boot = window.korvaneBoot;

export const { LoadFailure, STALL_MS, fetchBytes, downloads, stallMs } = boot;

// The modules run from here on; whether the player tapped before they came, and whether the
// page already said it could not start.
export const startedBefore = () => boot.started();
