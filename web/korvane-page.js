// SPDX-License-Identifier: MIT
// The page around the game: fetches Data.pkg with a progress bar, starts the program on the
// "Tap to play" card (browsers start sound only after a gesture), scales the canvas, turns
// pointer, key, focus and visibility events into the game's inputs, plays its sound through
// Web Audio, and shows its message boxes and end card. With ?script=URL it instead runs a
// headless script on virtual time, collecting state lines and shots in window.korvane.
"use strict";

(() => {
  const params = new URLSearchParams(location.search);
  const scriptUrl = params.get("script");
  const startTick = params.get("start-tick") || "0";
  const dataUrl = params.get("data") || "Data.pkg";
  const $ = (id) => document.getElementById(id);
  const canvas = $("screen");
  const context = canvas.getContext("2d", { alpha: false });

  const INPUT = { down: 0, move: 1, up: 2, focusLost: 3, focusGained: 4, back: 5, close: 6 };
  const FRAME_W = 240;
  const FRAME_H = 320;

  // What tests and bug reports read; players never see it.
  const korvane = {
    lines: [],
    shots: {},
    messages: [],
    exitCode: null,
    done: false,
    ended: false,
    firstFrameAt: null,  // milliseconds from navigation, as readyAt and tappedAt
    rowsDrawn: 0,
    state: () => (module ? module.ccall("korvane_state", "string", [], []) : null),
  };
  window.korvane = korvane;
  let module = null;

  // ---- Layout. With a mouse: the largest whole multiple of the frame that fits, else the exact
  // fit. On a touch screen the frame fills the width (or height) it can have: a whole multiple
  // of device pixels where one comes within 5 % of that, otherwise the exact fit; nearest
  // pixels either way.
  const touchScreen = window.matchMedia("(pointer: coarse)").matches;
  function fit() {
    const stage = $("stage").getBoundingClientRect();
    const exact = Math.min(stage.width / FRAME_W, stage.height / FRAME_H);
    let scale = exact >= 1 ? Math.floor(exact) : exact;
    if (touchScreen) {
      const ratio = window.devicePixelRatio || 1;
      const whole = Math.floor(exact * ratio) / ratio;
      scale = whole >= exact * 0.95 ? whole : exact;
    }
    canvas.style.width = `${FRAME_W * scale}px`;
    canvas.style.height = `${FRAME_H * scale}px`;
    canvas.classList.add("fitted");  // shown only once sized, so that it never jumps
  }
  window.addEventListener("resize", fit);
  fit();

  // ---- Data.pkg, with progress; null when it cannot be had.
  async function fetchBytes(url, onProgress) {
    let response;
    try {
      response = await fetch(url);
    } catch (e) {
      return null;
    }
    if (!response.ok) return null;
    const total = Number(response.headers.get("Content-Length")) || 0;
    if (!response.body || !response.body.getReader) {
      return new Uint8Array(await response.arrayBuffer());
    }
    const reader = response.body.getReader();
    const pieces = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      pieces.push(value);
      received += value.length;
      if (onProgress && total > 0) onProgress(Math.min(received / total, 1));
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
    return bytes;
  }

  // ---- Sound: each buffer scheduled back to back behind what plays, a little ahead of now.
  const audio = { context: null, rate: 11025, next: 0, playing: new Set() };
  const AUDIO_LEAD_S = 0.02;

  function makeAudioContext() {
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass || audio.context) return;
    try {
      audio.context = new AudioContextClass();
    } catch (e) {
      audio.context = null;
    }
  }

  function audioWrite(bytes) {
    const ctx = audio.context;
    if (!ctx || bytes.length < 2) return;
    const samples = new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length >> 1);
    const buffer = ctx.createBuffer(1, samples.length, audio.rate);
    const channel = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; ++i) channel[i] = samples[i] / 32768;
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(ctx.destination);
    const start = Math.max(ctx.currentTime + AUDIO_LEAD_S, audio.next);
    source.start(start);
    audio.next = start + buffer.duration;
    audio.playing.add(source);
    source.onended = () => audio.playing.delete(source);
  }

  function audioReset() {
    for (const source of audio.playing) {
      try {
        source.stop();
      } catch (e) {
        // already stopped
      }
    }
    audio.playing.clear();
    audio.next = 0;
  }

  // ---- Frames and inputs.
  let frameRequest = 0;
  function frame() {
    frameRequest = requestAnimationFrame(frame);
    module._korvane_frame();
  }

  function input(kind, x = 0, y = 0) {
    if (module && !korvane.ended) module._korvane_input(kind, x, y);
  }

  // The frame pixel under a pointer, or null outside the frame.
  function framePoint(event, clamp) {
    const box = canvas.getBoundingClientRect();
    let x = Math.floor(((event.clientX - box.left) * FRAME_W) / box.width);
    let y = Math.floor(((event.clientY - box.top) * FRAME_H) / box.height);
    const inside = x >= 0 && y >= 0 && x < FRAME_W && y < FRAME_H;
    if (!inside && !clamp) return null;
    x = Math.min(Math.max(x, 0), FRAME_W - 1);
    y = Math.min(Math.max(y, 0), FRAME_H - 1);
    return { x, y };
  }

  // The pen is the first pointer down on the frame; others are ignored while it is down.
  let pen = null;
  function connectInputs() {
    canvas.addEventListener("pointerdown", (event) => {
      if (pen !== null || event.button > 0) return;
      const point = framePoint(event, false);
      if (!point) return;
      pen = event.pointerId;
      canvas.setPointerCapture(event.pointerId);
      event.preventDefault();
      input(INPUT.down, point.x, point.y);
    });
    canvas.addEventListener("pointermove", (event) => {
      if (event.pointerId !== pen) return;
      const point = framePoint(event, true);
      input(INPUT.move, point.x, point.y);
    });
    const penUp = (event) => {
      if (event.pointerId !== pen) return;
      pen = null;
      const point = framePoint(event, true);
      input(INPUT.up, point.x, point.y);
    };
    canvas.addEventListener("pointerup", penUp);
    canvas.addEventListener("pointercancel", penUp);
    // No menu under a long press or a right click anywhere on the game.
    document.addEventListener("contextmenu", (event) => event.preventDefault());
    window.addEventListener("keydown", (event) => {
      if (event.key === "Escape") input(INPUT.back);
    });
    window.addEventListener("blur", () => input(INPUT.focusLost));
    window.addEventListener("focus", () => {
      if (document.visibilityState === "visible") gainFocus();
    });
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") input(INPUT.focusLost);
      else gainFocus();
    });
  }

  function gainFocus() {
    if (audio.context && audio.context.state === "suspended") audio.context.resume();
    input(INPUT.focusGained);
  }

  function showMessage(caption, text) {
    korvane.messages.push(`${caption}: ${text}`);
    if (scriptUrl) return;
    $("dialog-caption").textContent = caption;
    $("dialog-text").textContent = text;
    $("dialog").hidden = false;
  }
  // The end card waits for an open message to be answered, as the program's end follows it.
  let endPending = false;
  function showEnd() {
    endPending = !$("dialog").hidden;
    if (!endPending) $("end").hidden = false;
  }
  $("dialog-ok").addEventListener("click", () => {
    $("dialog").hidden = true;
    if (endPending) showEnd();
  });
  $("again").addEventListener("click", () => location.reload());

  // What the program calls in the page.
  const page = {
    drawRows(rgba, first, count) {
      if (korvane.firstFrameAt === null) korvane.firstFrameAt = performance.now();
      korvane.rowsDrawn += count;
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), FRAME_W, count), 0, first);
    },
    audioOpen(rate, channels, bits) {
      audio.rate = rate;
      return channels === 1 && bits === 16;
    },
    audioWrite,
    audioReset,
    startFrames() {
      if (!frameRequest) frameRequest = requestAnimationFrame(frame);
    },
    stopFrames() {
      cancelAnimationFrame(frameRequest);
      frameRequest = 0;
    },
    message: showMessage,
    ended(code) {
      korvane.exitCode = code;
      korvane.ended = true;
      if (!scriptUrl) showEnd();
    },
  };

  async function makeModule(print) {
    return KorvaneModule({
      page,
      print,
      printErr: (text) => korvane.messages.push(text),
    });
  }

  function bytesToDataUrl(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return `data:image/png;base64,${btoa(text)}`;
  }

  // A headless script in the page, on virtual time; its store is its own, empty at the start.
  async function runScript() {
    const [script, data] = await Promise.all([
      fetch(scriptUrl).then((r) => (r.ok ? r.text() : Promise.reject(new Error(r.status)))),
      fetchBytes(dataUrl),
    ]);
    const root = "korvane-script/registry";
    for (const name of Object.keys(localStorage)) {
      if (name.startsWith(`${root}/`)) localStorage.removeItem(name);
    }
    // ?level=N: the run starts with that level stored, as a script's header may ask.
    const level = Number(params.get("level"));
    if (level > 0) {
      const key = `${root}/SOFTWARE/Orrinworks/Korvane`;
      for (const part of [`${root}/SOFTWARE/`, `${root}/SOFTWARE/Orrinworks/`, `${key}/`]) {
        localStorage.setItem(part, "");
      }
      localStorage.setItem(`${key}/CurrentLevel`, `dword:${level.toString(16).padStart(8, "0")}\n`);
    }
    module = await makeModule((line) => korvane.lines.push(line));
    if (data) module.FS.writeFile("/Data.pkg", data);
    module.FS.writeFile("/script.txt", script);
    const args = ["--headless", "--script", "/script.txt", "--start-tick", startTick,
      "--shots", "/shots", "--data", "/Data.pkg", "--settings", root];
    if (params.has("timedemo")) args.push("--timedemo");
    const started = performance.now();
    module.callMain(args);
    korvane.runMs = performance.now() - started;
    const shots = module.FS.analyzePath("/shots").exists ? module.FS.readdir("/shots") : [];
    for (const name of shots) {
      if (!name.endsWith(".png")) continue;
      // The in-memory file system enforces the mode the program gave its file: made readable.
      module.FS.chmod(`/shots/${name}`, 0o644);
      korvane.shots[name.slice(0, -4)] = bytesToDataUrl(module.FS.readFile(`/shots/${name}`));
    }
    korvane.done = true;
  }

  // ---- The phone's part: full screen, the screen kept on during a match, the back gesture.
  const standalone = window.matchMedia("(display-mode: standalone)").matches ||
    window.navigator.standalone === true;
  function connectFullscreen() {
    const button = $("fullscreen");
    if (!document.fullscreenEnabled || standalone) return;
    button.hidden = false;
    button.addEventListener("click", async () => {
      try {
        if (document.fullscreenElement) {
          await document.exitFullscreen();
        } else {
          await document.documentElement.requestFullscreen({ navigationUI: "hide" });
          if (screen.orientation && screen.orientation.lock) {
            await screen.orientation.lock("portrait").catch(() => {});
          }
        }
      } catch (e) {
        // The browser said no; the page plays on as it is.
      }
    });
  }

  const match = { playing: false, wakeLock: null, ignoreNextPop: false };
  korvane.wakeLocked = () => match.wakeLock !== null;
  async function holdScreenOn() {
    if (match.wakeLock || !navigator.wakeLock || document.visibilityState !== "visible") return;
    try {
      const lock = await navigator.wakeLock.request("screen");
      if (!match.playing || document.visibilityState !== "visible") {
        lock.release();
        return;
      }
      match.wakeLock = lock;
      lock.addEventListener("release", () => {
        if (match.wakeLock === lock) match.wakeLock = null;
      });
    } catch (e) {
      match.wakeLock = null;
    }
  }
  function letScreenSleep() {
    if (match.wakeLock) match.wakeLock.release();
    match.wakeLock = null;
  }
  // A match pushes one history entry, so that the back gesture on the game screen is the back
  // button; on the selection screen back leaves the page as usual.
  function watchMatch() {
    if (korvane.ended) {
      letScreenSleep();
      return;
    }
    const line = korvane.state();
    if (!line) return;
    const playing = JSON.parse(line).gameState !== 0;
    if (playing && !match.playing) {
      history.pushState({ korvaneMatch: true }, "");
      holdScreenOn();
    } else if (!playing && match.playing) {
      letScreenSleep();
      if (history.state && history.state.korvaneMatch) {
        match.ignoreNextPop = true;
        history.back();
      }
    }
    match.playing = playing;
  }
  window.addEventListener("popstate", () => {
    if (match.ignoreNextPop) {
      match.ignoreNextPop = false;
    } else if (match.playing) {
      input(INPUT.back);
    }
  });
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") letScreenSleep();
    else if (match.playing) holdScreenOn();
  });

  // ---- Offline: the service worker precaches the page. A worker that replaces an older one
  // before the game has begun starts the page again, so that nothing old runs with anything new.
  // A first visit registers the worker only once the game runs, so that its own downloads of
  // every file do not hold up the page's.
  function watchServiceWorker() {
    if (!("serviceWorker" in navigator)) return;
    const hadController = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      if (hadController && !korvane.started) location.reload();
    });
  }
  function registerServiceWorker() {
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
  }

  async function play() {
    watchServiceWorker();
    connectFullscreen();
    // The card shows at once; the package comes in behind it, and a tap waits for the rest.
    $("start").hidden = false;
    korvane.readyAt = performance.now();
    const fetched = fetchBytes(dataUrl, (part) => {
      $("progress").value = part;
    }).then((bytes) => {
      $("progress").hidden = true;
      korvane.dataSize = bytes ? bytes.length : 0;
      return bytes;
    });
    await new Promise((resolve) => $("play").addEventListener("click", resolve, { once: true }));
    korvane.tappedAt = performance.now();
    makeAudioContext();
    const data = await fetched;
    $("start").hidden = true;
    module = await makeModule(() => {});
    // A package that could not be fetched is a missing file: the game says so as natively.
    if (data) module.FS.writeFile("/Data.pkg", data);
    connectInputs();
    module.callMain(["--data", "/Data.pkg"]);
    korvane.started = true;
    setInterval(watchMatch, 250);
    registerServiceWorker();
  }

  (scriptUrl ? runScript() : play()).catch((error) => {
    korvane.messages.push(String(error));
    korvane.failed = String(error);
    korvane.done = true;
  });
})();
