// The page's offline copy. web/worker.cmake writes sw.js from this file,
// with the build's version (a hash of every file below) and the files.
"use strict";

var VERSION = "@WEB_VERSION@";
var FILES = [@WEB_FILES@];
var PREFIX = "skurrow-";
var CACHE = PREFIX + VERSION;

// Every file is fetched past the browser's own cache, so that a new version
// never mixes in an old file.
self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (file) {
      return new Request(file, { cache: "reload" });
    }));
  }));
});

// The page says when the new version may take over.
self.addEventListener("message", function (event) {
  if (event.data === "take over") {
    self.skipWaiting();
  }
});

// The version in charge drops every older one's cache.
self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(PREFIX) === 0 && name !== CACHE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// The game's files from the cache, whatever the page's parameters; the
// page itself at any address in its folder; anything else from the network.
self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request.mode === "navigate" ? "index.html" : request, { ignoreSearch: true })
      .then(function (hit) {
        return hit || fetch(request);
      });
  }));
});
