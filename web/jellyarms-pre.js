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
  FS.mkdir(jellyFlagFolder);
  ENV['JELLY_FLAGS_DIR'] = jellyFlagFolder;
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

// The country flags are not in the page's data: each is fetched from the served flags/ folder the
// first time the game asks for it (the browser's cache keeps it for the next visit) and put where
// the game looks for it. The leaderboard's own are asked for as soon as the game has started, one
// at a time, so its first showing has them.
var jellyFlagFolder = '/flags';
var jellyFlagsAsked = {};
var jellyFlagQueue = Promise.resolve();
Module['jellyFetchFlag'] = function (code) {
  if (jellyFlagsAsked[code]) return jellyFlagsAsked[code];
  jellyFlagsAsked[code] = jellyFlagQueue = jellyFlagQueue.then(function () {
    return fetch('flags/' + code + '.png').then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      FS.writeFile(jellyFlagFolder + '/' + code + '.png', new Uint8Array(bytes));
    }).catch(function (error) {
      err('jellyarms: the flag ' + code + ' could not be fetched (' + error + ')');
    });
  });
  return jellyFlagsAsked[code];
};

// The flags of the leaderboard's other players.
function jellyFetchLeaderboardFlags() {
  var paths = [];
  try {
    paths = JSON.parse(FS.readFile('/assets/Configs/Leaderboard/FlagPool.json', { encoding: 'utf8' })).flags || [];
  } catch (e) {
    err('jellyarms: the leaderboard\'s flag pool is not readable (' + e + ')');
  }
  paths.forEach(function (path) {
    if (!/^Flags\//.test(path)) return;
    var code = ccall('jellyarms_flag_code', 'string', ['string'], [path.slice('Flags/'.length)]);
    if (code) Module['jellyFetchFlag'](code);
  });
}
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(jellyFetchLeaderboardFlags);

// The symbols font (emoji and signs the text fonts lack, say in a typed name) is not in the page's
// data either: the game asks for it the first time a character needs it, and it is fetched from the
// served fonts/ folder to where the game reads it. 0 while on its way, 1 once it is there or could
// not be fetched (the game then draws boxes, as without the font on a desktop).
var jellySymbolsFile = '/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf';
var jellySymbolsState = -1;
Module['jellyFetchSymbols'] = function () {
  if (jellySymbolsState >= 0) return jellySymbolsState;
  jellySymbolsState = 0;
  fetch('fonts/' + jellySymbolsFile.replace(/.*\//, '')).then(function (response) {
    if (!response.ok) throw new Error('HTTP ' + response.status);
    return response.arrayBuffer();
  }).then(function (bytes) {
    FS.mkdirTree(jellySymbolsFile.replace(/\/[^/]*$/, ''));
    FS.writeFile(jellySymbolsFile, new Uint8Array(bytes));
  }).catch(function (error) {
    err('jellyarms: the symbols font could not be fetched (' + error + ')');
  }).then(function () {
    jellySymbolsState = 1;
  });
  return 0;
};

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

// The song playing (see jellyarms_music_json) and the state of the page's audio context, which a
// browser keeps suspended until the first touch or click.
Module['jellyMusic'] = function () {
  var music = JSON.parse(UTF8ToString(Module['_jellyarms_music_json']()));
  var context = Module['SDL2'] && Module['SDL2'].audioContext;
  music.audioContext = context ? context.state : 'none';
  return music;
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
  if (!Module['calledRun'] || !Module['_jellyarms_pointer']) return;
  Module['_jellyarms_pointer'](kind, x, y);
  // A phone opens its keyboard only for an input focused here, inside the touch's own handler:
  // the game, which starts the edit in its next frame, is asked now whether the finger lifted on
  // a text field.
  if (kind === 2 && Module['_jellyarms_text_field_at'] && Module['_jellyarms_text_field_at'](x, y)) {
    jellyFocusBeforeTheGame(e.clientX, e.clientY);
  }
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

// The name fields' text input: a phone opens its keyboard only for a real input, so while the game
// edits a field one sits over it (invisible: the game draws the text and caret) and what is typed
// into it goes to the game as typing. Enter or leaving it ends the edit.
var jellyTypingInput = null;
var jellyTypedText = '';
function jellyTypingField() {
  if (jellyTypingInput) return jellyTypingInput;
  var input = document.createElement('input');
  input.type = 'text';
  input.id = 'jelly-text-input';
  input.autocomplete = 'off';
  input.setAttribute('autocapitalize', 'words');
  input.setAttribute('enterkeyhint', 'done');
  input.style.cssText = 'position: fixed; display: none; margin: 0; padding: 0; border: 0; outline: none; ' +
    'background: transparent; color: transparent; caret-color: transparent; z-index: 1; touch-action: auto;';
  // The game hears these through the input, not through SDL's listeners on the window.
  ['keydown', 'keypress', 'keyup'].forEach(function (name) {
    input.addEventListener(name, function (e) {
      e.stopPropagation();
      if (name === 'keydown' && e.key === 'Enter') {
        e.preventDefault();
        jellyEndTyping();
      }
    });
  });
  input.addEventListener('input', function () {
    var before = Array.from(jellyTypedText), after = Array.from(input.value);
    var same = 0;
    while (same < before.length && same < after.length && before[same] === after[same]) ++same;
    jellyTypedText = input.value;
    ccall('jellyarms_type', null, ['string', 'number', 'number'], [after.slice(same).join(''), before.length - same, 0]);
  });
  input.addEventListener('blur', function () { if (input.style.display !== 'none') jellyEndTyping(); });
  document.body.appendChild(input);
  jellyTypingInput = input;
  return input;
}
function jellyEndTyping() {
  var input = jellyTypingField();
  if (input.style.display === 'none') return;
  input.style.display = 'none';
  ccall('jellyarms_type', null, ['string', 'number', 'number'], ['', 0, 1]);
  input.blur();
}
// The input focused where the finger lifted, before the game has started its edit (which places
// it over the field); should the game start none after all, it goes again.
var jellyTypingStarted = false;
function jellyFocusBeforeTheGame(clientX, clientY) {
  var input = jellyTypingField();
  if (input.style.display !== 'none') return;
  jellyTypingStarted = false;
  input.style.left = clientX + 'px';
  input.style.top = clientY + 'px';
  input.style.width = input.style.height = '1px';
  input.style.display = 'block';
  input.focus();
  setTimeout(function () {
    if (jellyTypingStarted) return;
    input.style.display = 'none';
    input.blur();
  }, 1000);
}
// (x, y, width, height) in the canvas's pixels from its top-left.
Module['jellyStartTyping'] = function (x, y, width, height, text) {
  jellyTypingStarted = true;
  var canvas = Module['canvas'];
  var rect = canvas.getBoundingClientRect();
  var sx = rect.width / canvas.width, sy = rect.height / canvas.height;
  var input = jellyTypingField();
  input.style.left = (rect.left + x * sx) + 'px';
  input.style.top = (rect.top + y * sy) + 'px';
  input.style.width = Math.max(1, width * sx) + 'px';
  input.style.height = Math.max(1, height * sy) + 'px';
  input.style.fontSize = Math.max(16, height * sy * 0.5) + 'px';  // 16 px or more: no zoom on focus
  input.value = text;
  jellyTypedText = text;
  input.style.display = 'block';
  input.focus();
  input.setSelectionRange(input.value.length, input.value.length);
};
// The game ended the edit (a press elsewhere, the field gone): the input goes without a word.
Module['jellyStopTyping'] = function () {
  if (!jellyTypingInput || jellyTypingInput.style.display === 'none') return;
  jellyTypingInput.style.display = 'none';
  jellyTypingInput.blur();
};
