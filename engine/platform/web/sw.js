// The service worker: keeps one build of the site in the browser's cache so
// the game starts without a network, and lets the next build take over.
// The build stamps the version and the file list in (pack-site.mjs).
//
// A new build is noticed when the page is opened (the browser fetches this
// file again) and installed next to the running one; it takes over only
// when the page says it has everything loaded, so no page ever runs one
// build's script against another build's WebAssembly. The next visit then
// starts the new build, and the old cache is deleted.
const kVersion = '@VERSION@';
const kFiles = ['@FILES@'];
const kCache = 'reaper-row-' + kVersion;

function scoped(name) {
  return new URL(name, self.registration.scope).href;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // Asked again of the server (a 304 when the browser already has it), never taken stale from the HTTP cache.
    await cache.addAll(kFiles.map((name) => new Request(scoped(name), { cache: 'no-cache' })));
    // The very first install has no older build to wait for.
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'reaper-take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('reaper-row-') && name !== kCache) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  url.search = '';
  url.hash = '';
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const hit = await cache.match(url.href);
    if (hit) return hit;
    // Pages the build does not cache (the navigation probe, the replay page)
    // come from the server; only without a network does a visit get the game.
    try {
      return await fetch(request);
    } catch (e) {
      const game = request.mode === 'navigate' && await cache.match(scoped('./'));
      if (game) return game;
      throw e;
    }
  })());
});
