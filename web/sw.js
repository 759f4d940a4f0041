// Keeps one build of the game for offline play (make_site.py writes in the build's version and
// its files). Cache first: every file of the build is answered from the cache of this version;
// what is not there comes from the network. A new build's worker fills a cache of its own with
// every file (taking those whose names, and so bytes, it shares with the old build from the old
// cache) before it takes over, then deletes the old caches: a page gets all its files from one
// build.
'use strict';
var VERSION = '@VERSION@';
var CACHE = 'quillory-' + VERSION;
var FILES = @FILES@;

function url(name) {
  return new URL(name, self.registration.scope).href;
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(FILES.map(function (name) {
      var request = new Request(url(name));
      return caches.match(request).then(function (kept) {
        // A file that carries its hash in its name is the same wherever it was kept: the old
        // build's cache, or the browser's own cache from the visit that just downloaded it.
        var hashedName = /\.[0-9a-f]{12}\.[a-z0-9]+$/.test(name);
        if (kept && hashedName) return cache.put(request, kept);
        return fetch(request, { cache: hashedName ? 'force-cache' : 'no-cache' }).then(function (response) {
          if (!response.ok) throw new Error(name + ': the server answered ' + response.status);
          return cache.put(request, response);
        });
      });
    }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf('quillory-') === 0 && n !== CACHE;
    }).map(function (n) { return caches.delete(n); }));
  }).then(function () {
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var scope = self.registration.scope;
  if (request.url.indexOf(scope) !== 0) return;
  // The page with any URL parameters (?autoplay=1-10) is the page.
  var navigation = request.mode === 'navigate';
  var target = navigation ? url('index.html') : request.url.split('#')[0];
  if (target === scope) target = url('index.html');
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(target, { ignoreSearch: navigation }).then(function (kept) {
      return kept || fetch(request);
    });
  }));
});
