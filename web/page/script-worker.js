// SPDX-License-Identifier: MIT
// A headless script run off the page's thread: korvane --headless runs a script to its end in
// one call, which a wait of days of virtual time makes minutes long; here the page answers
// meanwhile. Given the program's files, the script, the command line and the level to store
// first; says each state line as it is printed, then the exit code and the shots.
// A classic worker (no imports), so that any browser with workers runs it.

// localStorage as the program's settings store reads it, in memory: a worker has none, and a
// script's store is its own, empty at the start.
class MemoryStorage {
  constructor() {
    this.items = new Map();
  }
  getItem(name) {
    return this.items.has(name) ? this.items.get(name) : null;
  }
  setItem(name, text) {
    this.items.set(String(name), String(text));
  }
}
self.window = { localStorage: new MemoryStorage() };

// ?level=N: the run starts with that level stored, as a script's header may ask.
function storeLevel(store, root, level) {
  const key = `${root}/SOFTWARE/Orrinworks/Korvane`;
  for (const part of [`${root}/SOFTWARE/`, `${root}/SOFTWARE/Orrinworks/`, `${key}/`]) {
    store.setItem(part, "");
  }
  store.setItem(`${key}/CurrentLevel`, `dword:${level.toString(16).padStart(8, "0")}\n`);
}

function shotsOf(module) {
  const shots = {};
  if (!module.FS.analyzePath("/shots").exists) return shots;
  for (const name of module.FS.readdir("/shots")) {
    if (!name.endsWith(".png")) continue;
    // The in-memory file system enforces the mode the program gave its file: made readable.
    module.FS.chmod(`/shots/${name}`, 0o644);
    shots[name.slice(0, -4)] = module.FS.readFile(`/shots/${name}`);
  }
  return shots;
}

// Standard output to postLine a line at a time, each write decoded at once: emscripten's
// terminal takes it a byte at a time through script, and a timedemo's figures count that time.
function takeLines(module, postLine) {
  const stream = module.FS.getStream(1);
  const decoder = new TextDecoder();
  let pending = "";
  stream.stream_ops = { ...stream.stream_ops,
    write(_, buffer, offset, length) {
      pending += decoder.decode(buffer.subarray(offset, offset + length), { stream: true });
      const lines = pending.split("\n");
      pending = lines.pop();
      for (const line of lines) postLine(line);
      return length;
    } };
}

async function run({ script, program, wasm, data, args, root, level }) {
  if (level > 0) storeLevel(self.window.localStorage, root, level);
  const make = new Function(`${new TextDecoder().decode(program)}\nreturn KorvaneModule;`)();
  let exitCode = null;
  let failed = null;
  const failing = new Promise((resolve, reject) => {
    failed = reject;
  });
  const made = make({
    page: {
      ended(code) {
        exitCode = code;
      },
      storageRefused() {},
    },
    print: (line) => postMessage({ line }),
    printErr: (text) => postMessage({ message: text }),
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(wasm, imports).then((result) => done(result.instance, result.module),
        () => failed(new Error("korvane.wasm: is not the program korvane.js was built with")));
      return {};
    },
    onAbort: (what) => failed(new Error(`the game stopped on a fault (${what})`)),
  });
  const module = await Promise.race([made, failing]);
  takeLines(module, (line) => postMessage({ line }));
  if (data) module.FS.writeFile("/Data.pkg", new Uint8Array(data));
  module.FS.writeFile("/script.txt", new Uint8Array(script));
  const started = performance.now();
  try {
    module.callMain(args);
  } catch (e) {
    // A fault of the program is its abort, already said; anything else is said here.
    await Promise.race([failing, Promise.reject(e)]);
  }
  const runMs = performance.now() - started;
  const shots = shotsOf(module);
  postMessage({ done: { exitCode, runMs, shots } },
    Object.values(shots).map((bytes) => bytes.buffer));
}

self.addEventListener("message", (event) => {
  run(event.data).catch((error) => postMessage({ failed: String(error && error.message || error) }));
}, { once: true });
