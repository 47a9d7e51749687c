// The page's side of engine/platform/web: linked before the program (--pre-js), so it sees the
// program's file system. The C++ side calls these through Module.playgroundPage.
Module["playgroundPage"] = {
  // The data folder: read from IndexedDB at the start, stored back whole, one store at a time.
  storage: { busy: false, again: false },
  mountStorage: function (folder) {
    try { FS.mkdir(folder); } catch (e) { /* there already */ }
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, function (err) {
      if (err) console.error("playground: reading IndexedDB failed: " + err);
      Module["_playground_storage_ready"]();
    });
    var page = this;
    window.addEventListener("pagehide", function () { page.store(); });
    document.addEventListener("visibilitychange", function () { if (document.hidden) page.store(); });
  },
  store: function () {
    var s = this.storage, page = this;
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    FS.syncfs(false, function (err) {
      if (err) console.error("playground: saving to IndexedDB failed: " + err);
      s.busy = false;
      Module["playgroundStores"] = (Module["playgroundStores"] || 0) + 1;
      if (s.again) { s.again = false; page.store(); }
    });
  },
  hook: function () {
    // Back: one page of history of our own, put back each time the browser pops it.
    history.pushState({ playground: true }, "");
    window.addEventListener("popstate", function () {
      history.pushState({ playground: true }, "");
      Module["_playground_page_back"]();
    });
    document.addEventListener("visibilitychange", function () {
      Module["_playground_page_hidden"](document.hidden ? 1 : 0);
    });
    // Browsers hold sound, full screen and the orientation lock until a gesture.
    var audio = function () { var sdl = Module["SDL2"]; return sdl && sdl.audioContext; };
    var first = function () {
      var ctx = audio();
      if (ctx && ctx.state !== "running") ctx.resume();
      var root = document.documentElement;
      if (!document.fullscreenElement && root.requestFullscreen && !document.body.classList.contains("automation")) {
        root.requestFullscreen({ navigationUI: "hide" }).then(function () {
          if (screen.orientation && screen.orientation.lock) return screen.orientation.lock("landscape");
        }).catch(function () { /* not allowed here: the turn picture asks instead */ });
      }
      if (!ctx || ctx.state === "running") {
        window.removeEventListener("touchend", first, true);
        window.removeEventListener("mouseup", first, true);
      }
    };
    window.addEventListener("touchend", first, true);
    window.addEventListener("mouseup", first, true);
  },
  hasQuery: function (name) { return new URLSearchParams(window.location.search).has(name); },
  online: function () { return navigator.onLine; },
};
