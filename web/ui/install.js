// The page as an installed app: its offline copy and its kept storage.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

  // ---- offline: the service worker (sw.js) keeps every file the game needs
  // under a cache named for the build. A new build's worker fetches the new
  // files beside the old ones and waits; the player is told a new version is
  // ready and chooses when the page reloads into it, so a game in play is
  // never cut short by an update.
  function installOffline() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) {
      return;
    }
    var reloading = false;
    navigator.serviceWorker.addEventListener("controllerchange", function () {
      // The new version took over at the player's word: the page starts on it.
      if (reloading) {
        window.location.reload();
      }
    });
    navigator.serviceWorker.register("sw.js").then(function (registration) {
      function offer(worker) {
        document.body.dataset.update = "ready";
        var bar = document.getElementById("update");
        bar.classList.add("shown");
        bar.querySelector('[data-answer="reload"]').onclick = function () {
          reloading = true;
          bar.classList.remove("shown");
          worker.postMessage("take over");
        };
        // Later: the new version waits until every page of the old one is
        // closed, and starts with the next.
        bar.querySelector('[data-answer="later"]').onclick = function () {
          bar.classList.remove("shown");
        };
      }
      function watch(worker) {
        worker.addEventListener("statechange", function () {
          if (worker.state === "installed" && navigator.serviceWorker.controller) {
            offer(worker);
          }
        });
      }
      if (registration.waiting && navigator.serviceWorker.controller) {
        offer(registration.waiting);
      }
      if (registration.installing) {
        watch(registration.installing);
      }
      registration.addEventListener("updatefound", function () {
        watch(registration.installing);
      });
      return navigator.serviceWorker.ready;
    }).then(function () {
      document.body.dataset.offline = "ready";
    }).catch(function () {
      // No worker (a private window may refuse one): the page works online.
    });
  }

  // ---- nothing lost: a browser short of space clears a site's storage
  // unless the site asked it not to. Asked once; a refusal changes nothing.
  function keepStorage() {
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (kept) {
        document.body.dataset.persisted = kept ? "1" : "0";
      }, function () {});
    }
  }
