// The page around the game: the saved data kept in the browser's storage, the game's
// environment, audio started by the first touch or click, and a page that never scrolls,
// zooms or opens a menu while playing.
(function () {
  var testing = /[?&]test\b/.test(window.location.search);
  Module.snackfallTesting = testing;

  // The data folder and the settings live under /persist, which is IndexedDB through
  // emscripten's IDBFS: read in before main starts, written back after every save.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.SNACKFALL_ASSETS = '/assets';
    ENV.SNACKFALL_DATA_DIR = '/persist/data';
    ENV.XDG_CONFIG_HOME = '/persist/config';
    FS.mkdir('/persist');
    try {
      FS.mount(IDBFS, {}, '/persist');
    } catch (e) {
      console.error('snackfall: no browser storage (' + e + '); progress lasts until the page closes');
      return;
    }
    addRunDependency('snackfall-storage');
    FS.syncfs(true, function (err) {
      if (err) console.error('snackfall: the saved data could not be read from the browser storage (' + err +
                             '); starting without it');
      removeRunDependency('snackfall-storage');
    });
  });

  // The game's main hands its loop to the page and is left while its objects stay in use
  // (WebPage.cpp): from here on every call into the game runs below their stack space.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    if (Module.snackfallLoopStack) stackRestore(Module.snackfallLoopStack);
  });

  // One copy into IndexedDB at a time; saves that come while one runs are folded into
  // one more copy after it, so the last save always reaches the storage.
  var copying = false;
  var again = false;
  Module.snackfallSaving = false;
  Module.snackfallPersisted = 0;
  Module.snackfallPersist = function () {
    Module.snackfallSaving = true;
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.error('snackfall: saving into the browser storage failed (' + err + ')');
      else Module.snackfallPersisted++;
      if (again) { again = false; Module.snackfallPersist(); }
      else Module.snackfallSaving = false;
    });
  };
  // A tab hidden or closed copies once more, in case a copy was still pending.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module.snackfallSaving) Module.snackfallPersist();
  });

  // Browsers keep sound off until the player touches, clicks or types on the page.
  function unlockAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  });

  // No long-press menu, no pinch or double-tap zoom, no page scrolling.
  window.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  ['gesturestart', 'gesturechange', 'dblclick', 'selectstart'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('wheel', function (e) { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  Module.snackfallEnded = function () {
    Module.setStatus('The game has ended. Reload the page to play again.');
  };
  if (testing) {
    Module.snackfallProbe = function (query) {
      return Module.ccall('snackfall_probe', 'string', ['string'], [query]);
    };
  }
})();
