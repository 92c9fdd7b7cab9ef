// The page's worker: it holds the picture, the lists and the document in the WebAssembly core and
// answers the page's requests, so that nothing the core does can freeze the page.
import createCore from '../tilvrane_core.js';
import { newCopyName, removeSavedCopies } from './saved-copies.js';
import { lineToShown, typedToLine } from './text.js';

// The core and its session, once the core has started (the page asks nothing before).
let core = null;
let session = null;
let cancelled = false;

// Lets the worker take the page's messages (a cancel, say) between two pieces of a long run.
const yieldToMessages = () => new Promise((resolve) => {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => resolve();
  channel.port2.postMessage(null);
});

function rgbaBitmap(view, width, height) {
  const pixels = new Uint8ClampedArray(view.buffer, view.byteOffset, view.length);
  return createImageBitmap(new ImageData(pixels, width, height));
}

async function pictureBitmap() {
  const width = session.width();
  const height = session.height();
  if (width === 0 || height === 0) return null;
  return rgbaBitmap(session.pixelView(), width, height);
}

// How many rows to scan between two looks at the page's messages: about 30 ms of work.
const PieceMilliseconds = 30;

// Converts the loaded picture and the added `floors` ([{picture, name, floor}], each picture a File
// or its bytes) into one document, placed as `place` says.
async function start(id, place, floors) {
  cancelled = false;
  session.clearFloors();
  for (const { picture, name, floor } of floors) {
    const added = session.addFloor(picture, floor);
    if (added.error) return { error: `${name}: ${added.error}` };
  }
  const { originX, originY, floor, mapWidth, mapHeight } = place;
  const begun = session.beginRun(originX, originY, floor, mapWidth, mapHeight);
  session.clearFloors();
  if (begun.error) return { error: begun.error };
  const height = begun.rows;
  let rows = 0;
  let step = 16;
  while (rows < height) {
    const before = performance.now();
    rows = session.indexRows(step);
    const took = performance.now() - before;
    step = Math.max(1, Math.round(step * Math.min(4, PieceMilliseconds / Math.max(took, 0.5))));
    postMessage({ id, progress: rows / height });
    await yieldToMessages();
    if (cancelled) {
      session.cancelRun();
      return { cancelled: true };
    }
  }
  session.finishRun();
  return { lineCount: session.lineCount(), tileCount: session.tileCount() };
}

// Writes `pieces` into a file of the page's private storage straight from the core's memory, so
// that none of a document's text passes through JavaScript's heap; the copies of earlier saves go
// first.
// Returns the folder, the file's name and the finished file, or null where the browser offers no
// such file or its storage is full.
async function writePrivateFile(pieces, progress) {
  if (typeof FileSystemFileHandle === 'undefined' || !('createSyncAccessHandle' in FileSystemFileHandle.prototype)) {
    return null;
  }
  let folder;
  try {
    folder = await navigator.storage.getDirectory();
  } catch {
    return null;
  }
  await removeSavedCopies(folder);
  const name = newCopyName();
  let access = null;
  try {
    const handle = await folder.getFileHandle(name, { create: true });
    access = await handle.createSyncAccessHandle();
    let at = 0;
    for (let piece = pieces.next(); piece; piece = pieces.next()) {
      const written = access.write(piece, { at });
      if (written !== piece.length) throw new Error('the private storage is full');
      at += written;
      progress();
    }
    access.flush();
    access.close();
    access = null;
    return { folder, name, file: await handle.getFile() };
  } catch {
    access?.close();
    await folder.removeEntry(name).catch(() => {});
    return null;
  }
}

// Writes into the file chosen in the picker through `write(writable)`; a failure leaves the file
// as it was.
async function intoChosenFile(handle, write) {
  const writable = await handle.createWritable();
  try {
    await write(writable);
    await writable.close();
  } catch (failure) {
    await writable.abort().catch(() => {});
    throw failure;
  }
}

// What a save writes, a piece at a time: next() gives a Uint8Array valid until the next call into
// the core, or null at the end; restart() goes back to the first piece; done() tells how far it
// got, from 0 to 1. The document is made as it is written; the picture is encoded first, as a PNG.
function documentPieces() {
  session.beginSave();
  const height = session.documentRows();
  return {
    type: 'application/xml',
    next: () => session.nextPiece(),
    restart: () => session.beginSave(),
    done: () => (height ? session.savedRows() / height : 1),
  };
}

function picturePieces() {
  const png = session.pictureAsPng();
  let given = false;
  return {
    type: 'image/png',
    next: () => {
      const piece = given ? null : png;
      given = true;
      return piece;
    },
    restart: () => { given = false; },
    done: () => (given ? 1 : 0),
  };
}

// Writes the document or the picture (`what`) to `destination` a piece at a time, each piece made
// when the destination can take it: a file chosen in the browser's picker (its handle), the
// service worker's download stream (a port on which it asks for more), or else Blob parts handed
// back whole. A `download` is handed back as the copy written in private storage, its name and
// its File, or as `{ unavailable: true }` when that storage is missing, so that the page falls
// back on a stream or Blob parts.
async function save(id, what, kind, destination, usePrivateStorage) {
  const pieces = what === 'picture' ? picturePieces() : documentPieces();
  const progress = () => postMessage({ id, progress: pieces.done() });
  if (usePrivateStorage && (kind === 'file' || kind === 'download')) {
    const saved = await writePrivateFile(pieces, progress);
    if (saved && kind === 'download') return { copy: saved.name, blob: saved.file };
    if (saved) {
      try {
        await intoChosenFile(destination, (writable) => writable.write(saved.file));
      } finally {
        await saved.folder.removeEntry(saved.name).catch(() => {});
      }
      return {};
    }
    pieces.restart();
  }
  if (kind === 'download') return { unavailable: true };
  const next = () => {
    const view = pieces.next();
    return view ? view.slice() : null;
  };
  if (kind === 'file') {
    await intoChosenFile(destination, async (writable) => {
      for (let piece = next(); piece; piece = next()) {
        await writable.write(piece);
        progress();
      }
    });
    return {};
  }
  if (kind === 'stream') {
    await new Promise((resolve, reject) => {
      destination.onmessage = ({ data }) => {
        if (data === 'cancel') {
          reject(new Error('the download was cancelled'));
          return;
        }
        let piece;
        try {
          piece = next();
        } catch (failure) {
          reject(failure);
          return;
        }
        if (!piece) {
          destination.postMessage('end');
          resolve();
          return;
        }
        destination.postMessage(piece.buffer, [piece.buffer]);
        progress();
      };
    });
    destination.close();
    return {};
  }
  const parts = [];
  for (let piece = next(); piece; piece = next()) {
    parts.push(new Blob([piece]));
    progress();
  }
  return { blob: new Blob(parts, { type: pieces.type }) };
}

const messageOf = (failure) => String(failure && failure.message ? failure.message : failure);

// The core answers a failure inside any call as {failed: text} (see glue/guarded_call.h); `target`
// with each of its functions throwing that text, so that it becomes the request's error.
function throwingFailures(target) {
  return new Proxy(target, {
    get(object, name) {
      const member = object[name];
      if (typeof member !== 'function') return member;
      return (...args) => {
        const answer = member.apply(object, args);
        if (answer !== null && typeof answer === 'object' && typeof answer.failed === 'string') {
          throw new Error(answer.failed);
        }
        return answer;
      };
    },
  });
}

const operations = {
  async loadPicture(file) {
    const result = session.loadPicture(file);
    if (result.error) return { error: result.error };
    session.clearDocument();
    const bitmap = await pictureBitmap();
    return { width: result.width, height: result.height, bitmap, transfer: bitmap ? [bitmap] : [] };
  },
  // Draws the map document in `file` (or its bytes) as the picture: its size, the bitmap, and the
  // lines that tell what it could not show. The name crosses as its UTF-8 bytes, as list lines do.
  async openMap(file, name, floor, originX, originY) {
    const result = session.openMap(file, typedToLine(name), floor, originX, originY);
    if (result.error) return { error: lineToShown(result.error) };
    session.clearDocument();
    const bitmap = await pictureBitmap();
    return { width: result.width, height: result.height, lines: result.lines, bitmap, transfer: bitmap ? [bitmap] : [] };
  },
  neighbourhood: (x, y) => session.neighbourhood(x, y),
  setLists(items, colors, variants = []) {
    return session.setLists(items, colors, variants);
  },
  colorReport(limit, nearest) {
    session.setNearest(nearest);
    return { report: session.colorReport(limit) };
  },
  async unmatchedMask(nearest) {
    session.setNearest(nearest);
    const mask = session.unmatchedMask();
    if (!mask) return { bitmap: null };
    const bitmap = await rgbaBitmap(mask.view, session.width(), session.height());
    session.releaseMask();
    return { bitmap, unmatched: mask.unmatched, transfer: [bitmap] };
  },
  start: (id, place, floors, nearest) => {
    session.setNearest(nearest);
    return start(id, place, floors);
  },
  lines(first, count) {
    return { lines: session.lines(first, count) };
  },
  save: (id, what, kind, destination, usePrivateStorage) => save(id, what, kind, destination, usePrivateStorage),
  splitListFile: (bytes) => ({ lines: core.splitListFile(bytes) }),
  joinListFile(lines) {
    const bytes = core.joinListFile(lines);
    return { bytes, transfer: [bytes.buffer] };
  },
  defaultLists: () => core.defaultLists(),
  listFileNames: () => core.listFileNames(),
  importClearsNames: (items, colors, names) => ({ clears: core.importClearsNames(items, colors, names) }),
  colorOfRgbText: (text) => ({ color: core.colorOfRgbText(text) }),
  listsFromPaletteFile: (bytes, name) => core.listsFromPaletteFile(bytes, name),
  paletteFileOfLists: (items, colors, names, kind) => core.paletteFileOfLists(items, colors, names, kind),
  errorReportText: (message) => ({ text: core.errorReportText(message) }),
};

// Operations that report progress get the request's id first.
const withId = new Set(['start', 'save']);

onmessage = async ({ data }) => {
  if (data.cancel) {
    cancelled = true;
    return;
  }
  const { id, op, args } = data;
  try {
    const operation = operations[op];
    const result = await (withId.has(op) ? operation(id, ...args) : operation(...args));
    const transfer = result.transfer || [];
    delete result.transfer;
    postMessage({ id, result }, transfer);
  } catch (failure) {
    // A trap leaves the core's memory as it stood mid-call: this worker is done, and the page
    // starts another.
    if (failure instanceof WebAssembly.RuntimeError) {
      postMessage({ died: messageOf(failure) });
      close();
      return;
    }
    postMessage({ id, result: { error: messageOf(failure) } });
  }
};

// The module's bytes. The one-file page's bundle carries them in the worker's script, gzipped and
// in base64 (EMBEDDED_CORE_WASM), as a worker started from a Blob has no file beside it, nor an
// address of its own to look beside; the site's worker leaves the loader to fetch
// tilvrane_core.wasm beside it.
async function coreOptions() {
  if (typeof EMBEDDED_CORE_WASM === 'undefined') return {};
  const packed = Uint8Array.from(atob(EMBEDDED_CORE_WASM), (c) => c.charCodeAt(0));
  const wasm = new Response(packed).body.pipeThrough(new DecompressionStream('gzip'));
  return { wasmBinary: await new Response(wasm).arrayBuffer(), locateFile: (name) => name };
}

// Whether this worker may read the File the page hands it. WebKit lets a worker of a page opened
// from the disk read no Blob at all; the page then hands over the file's bytes.
function readsFiles() {
  try {
    new FileReaderSync().readAsArrayBuffer(new Blob([new Uint8Array(1)]));
    return true;
  } catch {
    return false;
  }
}

// A core that cannot start is told in a message, as the worker's failed promise reaches no
// handler of the page.
coreOptions()
  .then(createCore)
  .then((started) => {
    session = throwingFailures(new started.PageSession());
    core = throwingFailures(started);
    postMessage({ ready: true, readsFiles: readsFiles() });
  })
  .catch((failure) => postMessage({ failed: messageOf(failure) }));
