// Saving what the worker writes, piece by piece: into a file the user chose through the File
// System Access API where the browser has it; otherwise as a download that the page's service
// worker streams to disk as the pieces come; before the service worker runs (the first visit's
// first moments), as a download made of the pieces' Blobs.

// Where the pieces go: {write(buffer), close(), abort()}; null when the user declined to choose.
export async function chooseTarget(fileName, mimeType) {
  if (typeof window.showSaveFilePicker === 'function') {
    let handle;
    try {
      handle = await window.showSaveFilePicker({ suggestedName: fileName });
    } catch (failure) {
      if (failure.name === 'AbortError') return null;
      throw failure;
    }
    const writable = await handle.createWritable();
    let written = Promise.resolve();
    return {
      write(buffer) { written = written.then(() => writable.write(buffer)); },
      async close() { await written; await writable.close(); },
      async abort() { await written.catch(() => {}); await writable.abort(); },
    };
  }
  const controller = navigator.serviceWorker?.controller;
  if (controller) return streamedDownload(controller, fileName, mimeType);
  const parts = [];
  return {
    write(buffer) { parts.push(new Blob([buffer])); },
    async close() { download(new Blob(parts, { type: mimeType }), fileName); },
    async abort() { parts.length = 0; },
  };
}

let saveCount = 0;

async function streamedDownload(controller, fileName, mimeType) {
  const channel = new MessageChannel();
  const id = `${Date.now()}-${++saveCount}`;
  await new Promise((resolve) => {
    channel.port1.onmessage = () => resolve();
    controller.postMessage({ save: { id, name: fileName, type: mimeType } }, [channel.port2]);
  });
  // A frame that opens the address starts the download; the service worker answers it.
  const frame = document.createElement('iframe');
  frame.hidden = true;
  frame.src = `downloads/${id}`;
  document.body.append(frame);
  setTimeout(() => frame.remove(), 60_000);
  return {
    write(buffer) { channel.port1.postMessage(buffer, [buffer]); },
    async close() { channel.port1.postMessage('end'); },
    async abort() { channel.port1.postMessage('abort'); },
  };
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

// The document's name for a picture's: the picture's name with .xml for its extension.
export function documentName(pictureName) {
  const base = pictureName.replace(/\.[^.]*$/, '');
  return `${base || 'map'}.xml`;
}
