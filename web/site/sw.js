// Keeps the page's files so that it opens and works with the network off. The network comes
// first, so a new version is taken as soon as it is served; the copies answer when it fails.
const CacheName = 'tilvrane-site';
const SiteFiles = [
  './',
  'index.html',
  'styles.css',
  'manifest.webmanifest',
  'tilvrane_core.js',
  'tilvrane_core.wasm',
  'js/core-client.js',
  'js/document-view.js',
  'js/edit-history.js',
  'js/main.js',
  'js/pair-grid.js',
  'js/pair-store.js',
  'js/pair-table.js',
  'js/picture-view.js',
  'js/save.js',
  'js/text.js',
  'js/worker.js',
  'icons/tilvrane-16.png',
  'icons/tilvrane-32.png',
  'icons/tilvrane-48.png',
  'icons/tilvrane-128.png',
  'icons/tilvrane.svg',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(SiteFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

// Streamed saves: the page hands over a port and a file name, then sends the document's pieces
// through the port while the browser downloads downloads/<id> from here, so the text is written
// to disk as it is made and never held whole.
const streamedSaves = new Map();

self.addEventListener('message', (event) => {
  const { save } = event.data || {};
  if (!save) return;
  const [port, answer] = event.ports;
  let pulled = null;
  // The stream asks the page's worker for each piece as the download takes the last one, so
  // only a piece or two is ever on the way.
  const stream = new ReadableStream({
    start(controller) {
      port.onmessage = ({ data }) => {
        if (data === 'end') {
          controller.close();
          port.close();
        } else {
          controller.enqueue(new Uint8Array(data));
        }
        pulled?.();
      };
    },
    pull() {
      return new Promise((resolve) => {
        pulled = resolve;
        port.postMessage('more');
      });
    },
    cancel() {
      port.postMessage('cancel');
      port.close();
    },
  }, { highWaterMark: 2 });
  streamedSaves.set(save.id, { stream, name: save.name, type: save.type });
  answer.postMessage('ready');
  answer.close();
});

function streamedSave(url) {
  const id = url.pathname.split('/').pop();
  const save = streamedSaves.get(id);
  if (!save) return null;
  streamedSaves.delete(id);
  return new Response(save.stream, {
    headers: {
      'Content-Type': save.type,
      'Content-Disposition': `attachment; filename*=UTF-8''${encodeURIComponent(save.name)}`,
    },
  });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (url.origin === self.location.origin && url.pathname.includes('/downloads/')) {
    const response = streamedSave(url);
    if (response) {
      event.respondWith(response);
      return;
    }
  }
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CacheName);
    try {
      const response = await fetch(request);
      if (response.ok) cache.put(request, response.clone());
      return response;
    } catch (failure) {
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      throw failure;
    }
  })());
});
