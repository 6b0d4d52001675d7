"use strict";
// Keeps the whole site for play without the network. The build writes BUILD (a hash of every file
// kept) and FILES (the files) into this copy; a new build is a new worker, which browsers fetch and
// install beside the running one, and a cache of its own.
const BUILD = "@BUILD@";
const FILES = @FILES@;
const PREFIX = "tollkeeper-";
const CACHE = PREFIX + BUILD;
const ROOT = new URL("./", self.location).href;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the HTTP cache: the files of this build, never an older copy the browser kept.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" })));
  })());
});

// A new build waits until the page that plays has loaded the whole of its own: taking over before
// would hand that page files of another build. It then takes over, and the page says "updated —
// reload". With no page playing, it takes over when the last tab of the old build is gone.
self.addEventListener("message", (event) => {
  if (event.data === "take over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(ROOT)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // "index.html?test" is index.html; the site's folder itself is its page.
    let kept = await cache.match(request, { ignoreSearch: true });
    if (!kept && request.mode === "navigate" && request.url.split(/[?#]/)[0] === ROOT)
      kept = await cache.match("index.html");
    return kept || fetch(request);
  })());
});
