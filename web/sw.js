// The page's service worker: keeps every file of one version of the page, so the game starts
// with no network after the first visit. The build stamps VERSION and FILES (each file of the
// page with its SHA-256) from the built files, so a new build makes a new worker; the browser
// installs it beside the running one, it takes over, and the old version's files are dropped.
'use strict';

const VERSION = '@LK_SW_VERSION@';
const FILES = @LK_SW_FILES@;
const CACHE = 'lanekeep-' + VERSION;
const OURS = new Set(FILES.map(([path]) => path));

function full_url(path) {
  return new URL(path, self.registration.scope).href;
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Every file, checked against its hash: a server half-way through an update must not leave a
// mixed page in the cache. A failed install keeps the old version and is tried again later.
async function fetch_checked(cache, path, hash) {
  const response = await fetch(new Request(full_url(path), { cache: 'no-cache' }));
  if (!response.ok) throw new Error(path + ': HTTP ' + response.status);
  const kept = response.clone();
  if ((await sha256(await response.arrayBuffer())) !== hash)
    throw new Error(path + ' is not the one of version ' + VERSION);
  await cache.put(full_url(path), kept);
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      await Promise.all(FILES.map(([path, hash]) => fetch_checked(cache, path, hash)));
      // The running game has all it needs in memory; its next start takes this version.
      await self.skipWaiting();
    })()
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys())
        if (name.startsWith('lanekeep-') && name !== CACHE) await caches.delete(name);
      await self.clients.claim();
    })()
  );
});

// The page's files come from the cache (the page's address with any arguments is index.html);
// anything else goes to the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let path = url.pathname.slice(scope.pathname.length);
  if (path === '' && request.mode === 'navigate') path = 'index.html';
  if (!OURS.has(path)) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      return (await cache.match(full_url(path))) || fetch(request);
    })()
  );
});
