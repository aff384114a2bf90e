// The page's service worker: after one visit the game plays with the network gone. The
// page's own files are kept when it installs; the pictures of the profile a device draws
// are kept the first time they are fetched (the page asks for them before this worker
// controls it, so it names them to the worker too). A new build is a new cache
// (@VERSION@, a digest of every file served), and the old one is dropped.
'use strict';
const cacheName = 'brimble-@VERSION@';
const shell = ['./', 'index.html', 'page.js', 'brimble.js', 'brimble.wasm', 'manifest.webmanifest',
  'icon-256.png', 'icon-512.png', 'packs/common.json', 'packs/common.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(shell)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('brimble-') && name !== cacheName)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// A kept copy first, the network otherwise (and kept from then on); the address's query
// (the game's options) never makes another copy of the page.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(cacheName).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((kept) =>
        kept || fetch(request).then((response) => {
          if (response.ok) cache.put(request, response.clone());
          return response;
        }),
      ),
    ),
  );
});

// The page names what it fetched before this worker controlled it.
self.addEventListener('message', (event) => {
  if (event.data && event.data.keep) {
    event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(event.data.keep)));
  }
});
