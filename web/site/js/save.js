// Saving the document or the picture, which the worker writes as the destination takes it: into a
// file chosen in the browser's file picker where the browser has one, otherwise as a download. The
// worker first writes the file into the page's private storage, straight from the core's memory, and
// the browser copies that file out; the page's service worker reads a download's copy out and
// removes it once read. Where the page has no private storage, the download is streamed to disk
// by the service worker, or, before the service worker runs (the first visit's first moments),
// made of Blob parts.

// Where the file goes: {kind, destination, transfer} for the worker, where `destination` is a
// file handle or nothing; null when the user declined to choose a file.
export async function chooseTarget(fileName) {
  if (typeof window.showSaveFilePicker === 'function') {
    try {
      const handle = await window.showSaveFilePicker({ suggestedName: fileName });
      return { kind: 'file', destination: handle, transfer: [] };
    } catch (failure) {
      if (failure.name === 'AbortError') return null;
      throw failure;
    }
  }
  return { kind: 'download', destination: null, transfer: [] };
}

// Whether the page may keep files in its private storage (a private window may not).
export function hasPrivateStorage() {
  return typeof navigator.storage?.getDirectory === 'function';
}

// The download to use where the private storage is missing: a stream through the service worker,
// or Blob parts before it runs.
export async function fallbackTarget(fileName, mimeType) {
  const controller = navigator.serviceWorker?.controller;
  if (controller) return streamedDownload(controller, fileName, mimeType);
  return { kind: 'blob', destination: null, transfer: [] };
}

let saveCount = 0;

// Tells the service worker of download `id` in `message`, with `ports`; once it is ready, opens
// the download's address in a frame, which the service worker answers.
async function serviceWorkerDownload(controller, id, message, ports) {
  const answer = new MessageChannel();
  await new Promise((resolve) => {
    answer.port1.onmessage = () => resolve();
    controller.postMessage(message, [...ports, answer.port2]);
  });
  answer.port1.close();
  const frame = document.createElement('iframe');
  frame.hidden = true;
  frame.src = `downloads/${id}`;
  document.body.append(frame);
  setTimeout(() => frame.remove(), 60_000);
}

const downloadId = () => `${Date.now()}-${++saveCount}`;

// Opens a download that the service worker answers with a stream fed through a port, which the
// worker takes.
async function streamedDownload(controller, fileName, mimeType) {
  const stream = new MessageChannel();
  const id = downloadId();
  await serviceWorkerDownload(controller, id, { save: { id, name: fileName, type: mimeType } }, [stream.port1]);
  return { kind: 'stream', destination: stream.port2, transfer: [stream.port2] };
}

// Offers the copy named `copy` in the private storage as a download named `fileName`, read out by
// the service worker, which removes the copy once read. False where no service worker controls
// the page, or the browser has no Web Locks, and the caller offers the copy's File instead.
export async function downloadCopy(copy, fileName, mimeType) {
  const controller = navigator.serviceWorker?.controller;
  if (!controller || !navigator.locks) return false;
  const id = downloadId();
  await serviceWorkerDownload(controller, id, { copy: { id, file: copy, name: fileName, type: mimeType } }, []);
  return true;
}

// Offers `blob` as a download named `fileName`.
export function download(blob, fileName) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

// `name` with `extension` for its own; "map" where nothing is left of it.
function withExtension(name, extension) {
  const base = name.replace(/\.[^.]*$/, '');
  return `${base || 'map'}.${extension}`;
}

// The document's name for a picture's: the picture's name with .xml for its extension.
export const documentName = (pictureName) => withExtension(pictureName, 'xml');

// The name of the picture saved as PNG for the file it came from: a map's name with .png.
export const pngName = (name) => withExtension(name, 'png');
