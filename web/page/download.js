// SPDX-License-Identifier: MIT
// Files fetched whole, with their progress. Every way a download can fail (no connection, an
// error status, a body cut off, no byte for a while) ends in a LoadFailure naming the file.
export class LoadFailure extends Error {
  constructor(file, reason) {
    super(`${file}: ${reason}`);
    this.file = file;
    this.reason = reason;
  }
}

export const STALL_MS = 20000;

// The file's bytes; onProgress(received, length) hears of each piece as it comes (length 0 when
// the server did not say). stallMs: how long the download may go without a byte.
export async function fetchBytes(url, { onProgress = () => {}, stallMs = STALL_MS } = {}) {
  const file = decodeURIComponent(new URL(url, location.href).pathname.split("/").pop());
  const abort = new AbortController();
  let stalled = false;
  let timer = 0;
  const watch = () => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      stalled = true;
      abort.abort();
    }, stallMs);
  };
  const failure = (reason) => new LoadFailure(file, stalled
    ? `the download stopped (no data came for ${Math.round(stallMs / 1000)} s)` : reason);
  watch();
  try {
    let response;
    try {
      response = await fetch(url, { signal: abort.signal });
    } catch (e) {
      throw failure("could not be downloaded (is the connection down?)");
    }
    if (!response.ok) throw failure(`the server answered ${response.status} ${response.statusText}`.trim());
    // A length the server gave for the bytes as sent, not for what a compressed body unpacks to.
    const length = response.headers.get("Content-Encoding")
      ? 0 : Number(response.headers.get("Content-Length")) || 0;
    const reader = response.body.getReader();
    const pieces = [];
    let received = 0;
    for (;;) {
      let piece;
      try {
        piece = await reader.read();
      } catch (e) {
        throw failure("the download was cut off");
      }
      if (piece.done) break;
      watch();
      pieces.push(piece.value);
      received += piece.value.length;
      onProgress(received, length);
    }
    if (length > 0 && received < length) throw failure("the download was cut off");
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
    return bytes;
  } finally {
    clearTimeout(timer);
  }
}
