// The page's files kept in the browser, so that after one visit the game starts and plays with
// no network, and starts at once. Each build of the site has a version of its own (a digest of
// its files, written in below when the site is built) and keeps all of its files in one cache of
// that version: a page gets every file from the same build. A new build is fetched whole in the
// background while the old one plays; the page then swaps at its next start, before play.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'pavolta-' + VERSION;
const SCOPE = new URL('./', self.location).href;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((name) => new Request(SCOPE + name, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('pavolta-') && name !== CACHE).map((name) => caches.delete(name)))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
  else if (event.data === 'version' && event.source) event.source.postMessage({ version: VERSION });
});

// The site's own files come from this build's cache (the page at any of its addresses, such as
// ?record); anything else, a recorded game named in the address for one, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(SCOPE)) return;
  let name = request.url.slice(SCOPE.length).replace(/[?#].*$/, '');
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = 'index.html';
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(SCOPE + name)).then((kept) => kept || fetch(request)));
});
