// The offline copy of the game: every file of this build, kept under the build's version and served
// cache-first. Nothing is fetched at install, so a first visit does not download the files a second
// time while the page fetches them: what the page fetches through the worker is kept as it passes, and
// once the page has drawn its first frame it asks for the rest ("precache"), which the browser's HTTP
// cache mostly answers. Caches of other versions are dropped once this one is active.
'use strict';
const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = 'lapidary-' + kVersion;

self.addEventListener('install', (event) => {
  event.waitUntil(self.skipWaiting());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('lapidary-') && k !== kCache)
                                     .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page's address ("./", "index.html", with or without a query) is one cached page.
function cacheKey(url) {
  const u = new URL(url);
  u.search = '';
  if (u.pathname.endsWith('/')) {
    u.pathname += 'index.html';
  }
  return u.href;
}

async function precache() {
  const cache = await caches.open(kCache);
  for (const file of kFiles) {
    const key = cacheKey(new URL(file, self.location.href).href);
    if (!(await cache.match(key))) {
      const response = await fetch(key);
      if (response.ok) {
        await cache.put(key, response);
      }
    }
  }
}

self.addEventListener('message', (event) => {
  if (event.data === 'precache') {
    event.waitUntil(precache()
      .then(() => event.source && event.source.postMessage('precached'))
      .catch((error) => console.warn('No offline copy yet: ' + error)));
  }
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  const key = cacheKey(request.url);
  if (!kFiles.some((file) => cacheKey(new URL(file, self.location.href).href) === key)) {
    return;
  }
  event.respondWith(caches.open(kCache).then((cache) => cache.match(key).then((hit) => hit ||
    fetch(request).then((response) => {
      if (response.ok) {
        event.waitUntil(cache.put(key, response.clone()));
      }
      return response;
    }))));
});
