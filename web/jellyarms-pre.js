// The page's side of the game, placed at the start of jellyarms.js: the save folder kept in the
// browser's IndexedDB, the page going hidden, and the hooks web/index.html and the tests use.
// Debian's emscripten 3.1.6 runs this in the same scope as its runtime (FS, IDBFS, ENV).

// The save folder: the game's SQLite store lives in memory and is copied to IndexedDB after every
// flush; before main starts, the copy from the last visit is read back. Missing or unreadable, the
// game starts fresh, as a first run on a phone does. Without IndexedDB (an old or locked-down
// browser, storage blocked for the site) the game plays on in memory and the page says once that
// progress will not be kept (Module.jellyStorageLost names why).
var jellySaveFolder = '/save';
var jellySaving = false;
var jellySaveAgain = false;
var jellySaveWaiters = [];

function jellyLoseStorage(why) {
  err('jellyarms: progress will not be kept this time (' + why + ')');
  Module['jellyStorageLost'] = String(why);
}

function jellyHasIndexedDb() {
  try {
    return typeof indexedDB === 'object' && indexedDB !== null;
  } catch (e) {
    return false;  // some browsers throw on the very name when storage is blocked
  }
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir(jellySaveFolder);
  ENV['JELLYARMS_DATA_DIR'] = jellySaveFolder;
  if (!jellyHasIndexedDb()) {
    jellyLoseStorage('this browser has no IndexedDB');
    return;
  }
  FS.mount(IDBFS, {}, jellySaveFolder);
  addRunDependency('jellyarms-save');
  FS.syncfs(true, function (error) {
    if (error) jellyLoseStorage('its storage cannot be opened: ' + error);
    removeRunDependency('jellyarms-save');
  });
});

// Called by the game after each flush. Only one copy runs at a time; one asked for meanwhile
// follows it, so the last flush always reaches IndexedDB.
Module['jellyPersist'] = function () {
  if (Module['jellyStorageLost']) return;
  if (jellySaving) {
    jellySaveAgain = true;
    return;
  }
  jellySaving = true;
  FS.syncfs(false, function (error) {
    jellySaving = false;
    if (error) err('jellyarms: the progress could not be saved (' + error + ')');
    if (jellySaveAgain) {
      jellySaveAgain = false;
      Module['jellyPersist']();
      return;
    }
    var waiters = jellySaveWaiters;
    jellySaveWaiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  });
};

// Resolves once every flush so far has reached IndexedDB.
Module['jellySaved'] = function () {
  return new Promise(function (resolve) {
    if (jellySaving) jellySaveWaiters.push(resolve);
    else resolve();
  });
};

// A hidden page gets no animation frames: the game flushes its save now, not at the next frame.
function jellyTellHidden(hidden) {
  if (Module['calledRun'] && Module['_jellyarms_page_hidden']) Module['_jellyarms_page_hidden'](hidden ? 1 : 0);
}
document.addEventListener('visibilitychange', function () { jellyTellHidden(document.hidden); });
window.addEventListener('pagehide', function () { jellyTellHidden(true); });

// The report of the run so far (the JSON of a headless run's --report), parsed.
Module['jellyReport'] = function () {
  return JSON.parse(UTF8ToString(Module['_jellyarms_report']()));
};

// The text the game saved under a key ('' when none).
Module['jellySavedText'] = function (key) {
  return ccall('jellyarms_saved_text', 'string', ['string'], [key]);
};

// What the UI shows now (the JSON of --dump-ui), parsed.
Module['jellyUi'] = function () {
  return JSON.parse(UTF8ToString(Module['_jellyarms_ui_json']()));
};

// The pointer, read by the page's own listeners: SDL rounds the browser's positions to whole CSS
// pixels, and a drag's direction with them. One pointer plays at a time (the first finger down,
// or the mouse's main button), in the canvas's pixels with the origin at the bottom-left.
var jellyPointerId = null;
function jellySendPointer(kind, e) {
  var canvas = Module['canvas'];
  var rect = canvas.getBoundingClientRect();
  if (!(rect.width > 0 && rect.height > 0)) return;
  var x = (e.clientX - rect.left) * (canvas.width / rect.width);
  var y = canvas.height - (e.clientY - rect.top) * (canvas.height / rect.height);
  if (Module['calledRun'] && Module['_jellyarms_pointer']) Module['_jellyarms_pointer'](kind, x, y);
}
function jellyListenToPointer(canvas) {
  canvas.addEventListener('pointerdown', function (e) {
    if (jellyPointerId !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
    jellyPointerId = e.pointerId;
    // A mouse dragged out of the canvas's column still ends its drag.
    if (canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
    jellySendPointer(0, e);
  });
  canvas.addEventListener('pointermove', function (e) {
    if (e.pointerId === jellyPointerId) jellySendPointer(1, e);
  });
  function lift(e) {
    if (e.pointerId !== jellyPointerId) return;
    jellyPointerId = null;
    jellySendPointer(2, e);
  }
  canvas.addEventListener('pointerup', lift);
  canvas.addEventListener('pointercancel', lift);
}
if (Module['canvas']) jellyListenToPointer(Module['canvas']);
