// The page's side of the game, placed at the start of jellyarms.js: the save folder kept in the
// browser's IndexedDB, the page going hidden, and the hooks web/index.html and the tests use.
// Debian's emscripten 3.1.6 runs this in the same scope as its runtime (FS, IDBFS, ENV).

// The save folder: the game's SQLite store lives in memory and is copied to IndexedDB after every
// flush; before main starts, the copy from the last visit is read back. Missing or unreadable, the
// game starts fresh, as a first run on a phone does.
var jellySaveFolder = '/save';
var jellySaving = false;
var jellySaveAgain = false;
var jellySaveWaiters = [];

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir(jellySaveFolder);
  FS.mount(IDBFS, {}, jellySaveFolder);
  ENV['JELLYARMS_DATA_DIR'] = jellySaveFolder;
  addRunDependency('jellyarms-save');
  FS.syncfs(true, function (error) {
    if (error) err('jellyarms: the saved progress could not be read (' + error + '); starting fresh');
    removeRunDependency('jellyarms-save');
  });
});

// Called by the game after each flush. Only one copy runs at a time; one asked for meanwhile
// follows it, so the last flush always reaches IndexedDB.
Module['jellyPersist'] = function () {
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
