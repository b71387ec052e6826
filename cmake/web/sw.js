// Keeps the game's files for offline play: the network first (so an update arrives), the copy when there is
// no network. The files are fetched into the copy when the worker installs, so the page works offline after
// its first load (the first load's own fetches happen before the worker runs).
var CACHE = "carwash";
var FILES = ["./", "index.html", "index.js", "index.wasm", "index.data"];
self.addEventListener("install", function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) { return c.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});
self.addEventListener("activate", function (e) { e.waitUntil(self.clients.claim()); });
self.addEventListener("fetch", function (e) {
  if (e.request.method !== "GET") return;
  e.respondWith(fetch(e.request).then(function (r) {
    if (r.ok) {
      var copy = r.clone();
      caches.open(CACHE).then(function (c) { c.put(e.request, copy); });
    }
    return r;
  }).catch(function () {
    return caches.open(CACHE).then(function (c) { return c.match(e.request, { ignoreSearch: true }); });
  }));
});
