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
  'js/main.js',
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

self.addEventListener('fetch', (event) => {
  const request = event.request;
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
