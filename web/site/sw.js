// Keeps the page's files so that it opens and works with the network off. They are kept as one set
// for each version of the site, named by a hash of its built files, which the build writes in
// here: a new version is fetched whole into a cache of its own when its service worker installs,
// and takes the place of the old set when it activates, so that a script never meets another
// version's .wasm. A new version is found at a visit and serves the next one.
const Version = '@SITE_VERSION@';
const CachePrefix = 'tilvrane-site';
const CacheName = `${CachePrefix}-${Version}`;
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
  'js/map-settings.js',
  'js/pair-grid.js',
  'js/pair-store.js',
  'js/nearest-setting.js',
  'js/pair-table.js',
  'js/picture-view.js',
  'js/save.js',
  'js/saved-copies.js',
  'js/text.js',
  'js/worker.js',
  'icons/tilvrane-16.png',
  'icons/tilvrane-32.png',
  'icons/tilvrane-48.png',
  'icons/tilvrane-128.png',
  'icons/tilvrane.svg',
];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CacheName);
    try {
      // From the network, not from the browser's HTTP cache, which may hold another version's.
      await cache.addAll(SiteFiles.map((file) => new Request(file, { cache: 'reload' })));
    } catch (failure) {
      // No part of a set is kept: the old version goes on serving.
      await caches.delete(CacheName);
      throw failure;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== CacheName && (name === CachePrefix || name.startsWith(`${CachePrefix}-`))) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

// Downloads answered from here at downloads/<id>, by id: {body() giving the stream, name, type}.
// In a streamed save, the page hands over a port and a file name, then sends the document's
// pieces through the port while the browser downloads, so the text is written to disk as it is
// made and never held whole.
const streamedSaves = new Map();

self.addEventListener('message', (event) => {
  const { save, copy } = event.data || {};
  if (copy) {
    event.waitUntil(keepCopy(copy, event.ports[0]));
    return;
  }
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
  streamedSaves.set(save.id, { body: () => stream, name: save.name, type: save.type });
  answer.postMessage('ready');
  answer.close();
});

// Downloads of a saved copy: the page names a copy the worker wrote in the private storage, which
// is read out to the download from here and removed once read or given up. The copy is held under
// a Web Lock of its name from the page's message on, so that a save or a visit meanwhile leaves
// it be; a download that never comes lets it go after a minute.
const CopyWaitMilliseconds = 60_000;

async function keepCopy(copy, answer) {
  const folder = await navigator.storage.getDirectory();
  let done;
  const read = new Promise((resolve) => { done = resolve; });
  await new Promise((held) => navigator.locks.request(copy.file, () => {
    held();
    return read;
  }));
  const remove = async () => {
    await folder.removeEntry(copy.file).catch(() => {});
    done();
  };
  const waiting = setTimeout(() => {
    if (streamedSaves.delete(copy.id)) remove();
  }, CopyWaitMilliseconds);
  const body = async () => {
    clearTimeout(waiting);
    const reader = (await (await folder.getFileHandle(copy.file)).getFile()).stream().getReader();
    return new ReadableStream({
      async pull(controller) {
        const { done: ended, value } = await reader.read();
        if (!ended) {
          controller.enqueue(value);
          return;
        }
        controller.close();
        await remove();
      },
      async cancel(reason) {
        await reader.cancel(reason);
        await remove();
      },
    });
  };
  streamedSaves.set(copy.id, { body, name: copy.name, type: copy.type });
  answer.postMessage('ready');
  answer.close();
  await read;
}

async function streamedSave(save) {
  return new Response(await save.body(), {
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
    const id = url.pathname.split('/').pop();
    const save = streamedSaves.get(id);
    if (save) {
      streamedSaves.delete(id);
      event.respondWith(streamedSave(save));
      return;
    }
  }
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const kept = await caches.match(request, { cacheName: CacheName, ignoreSearch: true });
    return kept || fetch(request);
  })());
});
