// The service worker of the page: keeps the site's files, so that after the
// first visit the page starts without the network. The files are those that
// site-files.txt lists, kept under the build's version (the registration's
// ?v=); a new build is kept as a whole under its own version, and the old
// one is dropped once the new one is complete.
'use strict';

const version = new URL(self.location.href).searchParams.get('v') || 'none';
const cacheName = `cpusim-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const response = await fetch('site-files.txt', { cache: 'no-store' });
    if (!response.ok) throw new Error(`site-files.txt: HTTP ${response.status}`);
    const files = (await response.text()).split('\n').map((f) => f.trim()).filter((f) => f);
    const cache = await caches.open(cacheName);
    await cache.addAll(files.map((f) => new Request(f, { cache: 'no-store' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith('cpusim-') && key !== cacheName) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

// The kept file where there is one (the page's settings in the address do not
// matter for it), else the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
