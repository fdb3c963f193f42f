// SPDX-License-Identifier: MIT
// The page's first script, which the build writes into index.html itself, so that it runs as
// soon as the page's first bytes are in, long before its modules: it starts the program's and
// Data.pkg's downloads at once and moves the start card's bar as they come in, keeps a tap made
// before the modules are in, and shows the dialog with "Try again" when a module cannot be had
// (missing, cut off, damaged), where the page would otherwise stay still for ever. The modules
// take it over as window.korvaneBoot (page/download.js).
"use strict";
(() => {
  const $ = (id) => document.getElementById(id);

  // Every way a download can fail (no connection, an error status, a body cut off, no byte for
  // a while) ends in a LoadFailure naming the file.
  class LoadFailure extends Error {
    constructor(file, reason) {
      super(`${file}: ${reason}`);
      this.file = file;
      this.reason = reason;
    }
  }

  const STALL_MS = 20000;
  const fileOf = (url) => decodeURIComponent(new URL(url, location.href).pathname.split("/").pop());

  // The file's bytes; onProgress(received, length) hears of each piece as it comes (length 0
  // when the server did not say). stallMs: how long the download may go without a byte.
  async function fetchBytes(url, { onProgress = () => {}, stallMs = STALL_MS } = {}) {
    const file = fileOf(url);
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
      if (!response.ok) {
        throw failure(`the server answered ${response.status} ${response.statusText}`.trim());
      }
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

  const params = new URLSearchParams(location.search);
  // How long a download may go without a byte; tests make it short.
  const stallMs = Number(params.get("stall-ms")) || STALL_MS;
  let lastByteAt = performance.now();

  // The three downloads under one bar, which counts the parts whose length is known.
  const parts = [];
  const showProgress = () => {
    const known = parts.filter((p) => p.length > 0);
    const length = known.reduce((sum, p) => sum + p.length, 0);
    if (length > 0) $("progress").value = known.reduce((sum, p) => sum + p.received, 0) / length;
  };
  const download = (url) => {
    const part = { received: 0, length: 0 };
    parts.push(part);
    const bytes = fetchBytes(url, { stallMs, onProgress: (received, length) => {
      lastByteAt = performance.now();
      Object.assign(part, { received, length });
      showProgress();
    } });
    bytes.catch(() => {});  // the page says why when it takes the bytes
    return bytes;
  };
  const downloads = {
    program: download("korvane.js"),
    wasm: download("korvane.wasm"),
    data: download(params.get("data") || "Data.pkg"),
  };

  // A module that fails to load: its file named where the browser names it. The cards other
  // than the dialog go, with the buttons in them.
  let started = false;
  let failed = false;
  function fail(text) {
    if (started || failed) return;
    failed = true;
    for (const card of document.querySelectorAll(".card")) card.hidden = true;
    $("dialog-caption").textContent = "Korvane could not start";
    $("dialog-text").textContent = `${text}.`;
    $("dialog-ok").hidden = true;
    $("dialog-retry").hidden = false;
    $("dialog").hidden = false;
    $("dialog-retry").focus();
  }
  $("dialog-retry").addEventListener("click", () => location.reload());
  // A module that cannot be downloaded fails its script element; one that arrives cut short or
  // damaged is reported as an error of the page.
  addEventListener("error", (event) => {
    if (event.target instanceof HTMLScriptElement) {
      fail("The page's scripts could not be downloaded (is the connection down?)");
    } else if (event instanceof ErrorEvent && event.filename) {
      fail(`${fileOf(event.filename)}: did not arrive whole (${event.message})`);
    }
  }, true);

  // A tap before the modules are in is kept for them. Should they still not come, with no byte
  // of anything for a while, the tap is answered by the dialog rather than by nothing.
  let tapped = false;
  $("play").addEventListener("click", () => {
    if (started) return;
    tapped = true;
    $("play").textContent = "Loading…";
    $("play").disabled = true;
    const check = setInterval(() => {
      if (started || failed) {
        clearInterval(check);
      } else if (performance.now() - lastByteAt > stallMs) {
        clearInterval(check);
        fail(`The page's scripts did not arrive (no data came for ${Math.round(stallMs / 1000)} s)`);
      }
    }, 1000);
  }, { once: true });

  window.korvaneBoot = {
    LoadFailure,
    STALL_MS,
    fetchBytes,
    downloads,
    stallMs,
    // The modules run: from here on they say what goes wrong. Whether the player has tapped.
    started() {
      started = true;
      return { tapped, failed };
    },
  };
})();
