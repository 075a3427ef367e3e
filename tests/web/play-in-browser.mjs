// Plays the web build in headless Chromium as a phone would: opens the page in a phone viewport
// with touch, replays rooms 1 and 2's recorded solutions as touch events and checks that they end
// as a headless desktop replay of the same scripts at the same size does (outcome, stars, coins,
// physics hash), then reloads and checks that the progress survived in IndexedDB. Then, in a
// 412x915 phone: the sky after render tier switches, the leaderboard's flags, a nickname typed
// through the page's text input (its emoji drawn from the symbols font, fetched then), the music,
// and a start without storage.
//
//   node play-in-browser.mjs URL OUT_DIR
// Needs playwright-core (in the node_modules folder named by $PLAYWRIGHT_MODULES), chromium on
// PATH (or $CHROMIUM) and the desktop game in $JELLY_DESKTOP. Prints one JSON line of
// measurements and exits non-zero with a message on the first failed check.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [url, outDir] = process.argv.slice(2);
const { chromium } = createRequire(path.join(process.env.PLAYWRIGHT_MODULES || '.', 'x.js'))('playwright-core');
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
// A 1080x1920 phone (the headless desktop's screen), where the page's touches land on exactly the
// pixels the desktop's replayer maps the script to; and a narrower one for the pictures.
const phone = { width: 540, height: 960, deviceScaleFactor: 2 };
const smallPhone = { width: 412, height: 915, deviceScaleFactor: 2.625 };
// Recorded scripts are in the pixels of their screen (1080x1920 unless they name another), origin
// at the bottom-left.
const scriptScreen = { width: 1080, height: 1920 };
function screenOf(script) {
  return Array.isArray(script.screen) ? { width: script.screen[0], height: script.screen[1] } : scriptScreen;
}

function fail(message) {
  console.error(`test-web: FAILED: ${message}`);
  process.exit(1);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  fail('no chromium on PATH (install Debian\'s chromium or set CHROMIUM)');
}

const solutionPath = (name) => path.join(root, 'assets/Solutions', name);
function loadScript(name) {
  return JSON.parse(readFileSync(solutionPath(name), 'utf8'));
}

// Where the game's replayer puts a script's point on a screen of `target` pixels, in its single
// precision arithmetic step by step: scaled to fit, centred across, measured from the bottom edge.
function mapPosition(event, from, target) {
  const f = Math.fround;
  const scale = f(Math.min(f(target.width / from.width), f(target.height / from.height)));
  const x = f(f(target.width * 0.5) + f(f(f(event.x) - f(from.width * 0.5)) * scale));
  const y = f(f(event.y) * scale);
  return { x, y };
}

// Sends one recorded event as a touch: mapped onto the canvas's pixels as the desktop's replayer
// maps it, then given in the page's CSS pixels (origin at the top-left). At a device pixel ratio
// of 2 the page reads back exactly the pixel the desktop plays.
async function sendTouch(cdp, event, screen, view) {
  const canvas = { width: Math.round(view.width * view.deviceScaleFactor), height: Math.round(view.height * view.deviceScaleFactor) };
  const at = mapPosition(event, screen, canvas);
  const x = at.x * (view.width / canvas.width);
  const y = (canvas.height - at.y) * (view.height / canvas.height);
  const type = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[event.type];
  if (!type) return;
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}

// The desktop game's report of a headless replay of `script` that runs `frames` frames, with its
// save in `dataDir`.
function desktopReport(script, frames, dataDir) {
  const desktop = process.env.JELLY_DESKTOP;
  if (!desktop) fail('no desktop game to compare with (set JELLY_DESKTOP)');
  const report = path.join(dataDir, 'report.json');
  execFileSync(desktop, ['--headless', '--replay', solutionPath(script), '--frames', String(frames), '--report', report,
                         '--data-dir', dataDir], { stdio: ['ignore', 'ignore', 'pipe'] });
  return JSON.parse(readFileSync(report, 'utf8'));
}

// The page's outcome must be the desktop's, down to the physics hash: every body's pose and
// velocities to the bit, as the game's own trigonometry and its fixed step make them everywhere.
function sameOutcome(what, page, desk) {
  for (const key of ['room', 'outcome', 'stars', 'coins', 'timer', 'frames', 'physicsHash']) {
    if (page[key] !== desk[key]) fail(`${what} ends otherwise than on the desktop (${key}): page ${JSON.stringify(page)}, desktop ${JSON.stringify(desk)}`);
  }
}

// Replays a script frame by frame: the frames are held, each frame's touches are sent and then the
// game steps exactly one fixed frame, as a headless replay does. Calls onFrame(frame) before the
// touches of each frame that has some. With a `times` array, every frame is stepped on its own, waits for its
// drawing, and its time (ms) is pushed.
async function replay(page, cdp, script, extraFrames, onFrame, times, view = phone) {
  const byFrame = new Map();
  for (const e of script.events) {
    if (!byFrame.has(e.frame)) byFrame.set(e.frame, []);
    byFrame.get(e.frame).push(e);
  }
  const last = Math.max(...script.events.map((e) => e.frame));
  const end = last + extraFrames;
  const step = ([n, t, finish]) => {
    const t0 = performance.now();
    Module._jellyarms_step_frames(n, t, finish);
    return performance.now() - t0;
  };
  let frame = 0;
  while (frame <= end) {
    if (onFrame && byFrame.has(frame)) await onFrame(frame);
    for (const e of byFrame.get(frame) || []) await sendTouch(cdp, e, screenOf(script), view);
    let next = frame + 1;
    if (!times) while (next <= end && !byFrame.has(next)) ++next;
    const spent = await page.evaluate(step, [next - frame, script.frameTime, times ? 1 : 0]);
    if (times) times.push(spent);
    frame = next;
  }
}

// Taps the middle of the shown UI node whose text is `label` (or whose path ends with it), found in
// the game's UI tree (screen pixels, origin at the bottom-left), with a touch that lasts one frame.
async function tapText(page, cdp, label, view = phone) {
  const ui = await page.evaluate(() => Module.jellyUi());
  const node = ui.canvases.flatMap((c) => c.nodes)
    .find((n) => n.activeInHierarchy && n.rect && (n.text === label || n.path.endsWith(`/${label}`)));
  if (!node) fail(`no "${label}" on the screen`);
  const ratio = ui.screen[0] / view.width;
  const [x, y, w, h] = node.rect;
  const point = { x: (x + w / 2) / ratio, y: view.height - (y + h / 2) / ratio, id: 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await page.evaluate(() => Module._jellyarms_step_frames(1, 1 / 60, 0));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function report(page) {
  return page.evaluate(() => Module.jellyReport());
}

// Opens the page; with `hold`, the game draws no frame until the test steps it.
async function openGame(page, hold) {
  const started = Date.now();
  await page.goto(hold ? `${url}?hold` : url, { waitUntil: 'domcontentloaded', timeout: 120000 });
  await page.waitForFunction(() => window.jellyStartedAt !== undefined || window.jellyExitCode !== undefined,
                             null, { timeout: 120000 });
  const exitCode = await page.evaluate(() => window.jellyExitCode);
  if (exitCode !== undefined) fail(`the game stopped at its start with exit code ${exitCode}`);
  const startMs = await page.evaluate(() => window.jellyStartedAt);
  // When each download finished (ms after the navigation): where the time to the start screen goes.
  const downloads = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('resource')
    .filter((r) => /jellyarms\./.test(r.name))
    .map((r) => [r.name.replace(/.*\//, ''), Math.round(r.responseEnd)])));
  // Two animation frames: the first game frame is drawn and on screen.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  return { startMs, downloads, wallMs: Date.now() - started };
}

// Overwrites the save in the page origin's IndexedDB with bytes that are no SQLite file.
async function damageSave(page) {
  await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(new Error('no IndexedDB database /save'));
    open.onsuccess = () => {
      const store = open.result.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
      const get = store.get('/save/prefs.sqlite');
      get.onsuccess = () => {
        const entry = get.result;
        if (!entry) return reject(new Error('no save to damage'));
        entry.contents = new TextEncoder().encode('not a save of ours '.repeat(300));
        entry.timestamp = new Date();
        const put = store.put(entry, '/save/prefs.sqlite');
        put.onsuccess = () => resolve();
        put.onerror = () => reject(new Error('cannot damage the save'));
      };
    };
  }));
}

// The save file as the page keeps it in IndexedDB (its bytes, as numbers).
async function savedFile(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(new Error('no IndexedDB database /save'));
    open.onsuccess = () => {
      const get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('/save/prefs.sqlite');
      get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : []);
      get.onerror = () => reject(new Error('cannot read the save'));
    };
  }));
}

async function savedBytes(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    // The save folder as emscripten's IndexedDB file system stores it, read without the game.
    const open = indexedDB.open('/save');
    open.onerror = () => reject(new Error('no IndexedDB database /save'));
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(['FILE_DATA'], 'readonly');
      const get = tx.objectStore('FILE_DATA').get('/save/prefs.sqlite');
      get.onsuccess = () => resolve(get.result ? get.result.contents.length : 0);
      get.onerror = () => reject(new Error('cannot read the save'));
    };
  }));
}

// The sky where nothing covers it (left edge, two thirds up) in the frame drawn now, as [r, g, b].
async function skyPixel(page) {
  const rgb = await page.evaluate(() => {
    Module._jellyarms_step_frames(1, 1 / 60, 0);
    return Module._jellyarms_read_pixel(4, Math.round(Module.canvas.height * 0.66));
  });
  return [(rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255];
}

function bluish([r, g, b]) {
  return b > 120 && b > r + 20;
}

// In a 412x915 phone: room 1 swung through render tier switches (the sky keeps its colour), the
// leaderboard's flags, a nickname typed through the page's text input; then starts without storage.
async function smallPhoneChecks(browser, measured, logs) {
  const context = await browser.newContext({
    viewport: { width: smallPhone.width, height: smallPhone.height },
    deviceScaleFactor: smallPhone.deviceScaleFactor, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  page.on('console', (m) => logs.push(`small phone: ${m.text()}`));
  const cdp = await context.newCDPSession(page);
  // Left to run, the browser here draws a few frames a second while each takes the main thread a
  // few milliseconds: fed the time between animation frames, the quality controller steps down
  // from the high tier (judging the main thread's time alone, it never would). It gives up
  // smoothing and shadows before it lowers the render scale, so a lower tier is the sign.
  const lowered = new Promise((resolve) => {
    page.on('console', (m) => { if (/render: (medium|low) quality/.test(m.text())) resolve(m.text()); });
    setTimeout(() => resolve(null), 120000);
  });
  await openGame(page, false);
  measured.slowBrowserQuality = await lowered;
  if (!measured.slowBrowserQuality) fail('a browser drawing a few frames a second keeps the high render tier');

  await openGame(page, true);
  const sky = {};
  await replay(page, cdp, loadScript('Room_01.json'), 0, async (frame) => {
    if (frame < 100 || sky.medium) return;
    sky.high = await skyPixel(page);
    await page.evaluate(() => Module._jellyarms_set_quality(1, 0.75));
    sky.medium = await skyPixel(page);
    await page.evaluate(() => Module._jellyarms_set_quality(2, 1));
    sky.highAgain = await skyPixel(page);
    await page.evaluate(() => Module._jellyarms_set_quality(1, 0.75));
    await page.screenshot({ path: path.join(outDir, 'mid-swing-after-tier-switch.png') });
  }, null, smallPhone);
  measured.skyAfterTierSwitch = sky;
  for (const [tier, rgb] of Object.entries(sky)) {
    if (!bluish(rgb)) fail(`the sky is not blue at the ${tier} tier after a switch: ${JSON.stringify(sky)}`);
  }

  // A fresh start: the leaderboard from the start screen's trophy, once the page has fetched its flags.
  await page.goto(new URL('no-game-here', url).href, { timeout: 120000 });
  await page.evaluate(() => indexedDB.deleteDatabase('/save'));
  await openGame(page, true);
  const pool = JSON.parse(readFileSync(path.join(root, 'assets/Configs/Leaderboard/FlagPool.json'), 'utf8')).flags;
  const flagFetches = () => performance.getEntriesByType('resource').filter((r) => /\/flags\/[a-z-]+\.png$/.test(r.name));
  await page.waitForFunction((count) => performance.getEntriesByType('resource')
    .filter((r) => /\/flags\/[a-z-]+\.png$/.test(r.name)).length >= count, new Set(pool).size, { timeout: 60000 });
  const fetched = await page.evaluate(`(${flagFetches.toString()})().map((r) => r.encodedBodySize)`);
  measured.leaderboardFlags = { files: fetched.length, bytes: fetched.reduce((a, b) => a + b, 0) };
  await page.evaluate(() => Module._jellyarms_step_frames(5, 1 / 60, 0));
  await tapText(page, cdp, 'LeaderboardButton', smallPhone);
  await page.evaluate(() => Module._jellyarms_step_frames(90, 1 / 60, 0));
  const shown = (await page.evaluate(() => Module.jellyUi())).canvases.flatMap((c) => c.nodes)
    .filter((n) => n.activeInHierarchy && /^Flags\//.test(n.sprite || ''));
  measured.leaderboardFlags.shown = shown.length;
  if (shown.length === 0) fail('the leaderboard shows no flag');
  await page.screenshot({ path: path.join(outDir, 'leaderboard.png') });

  // The nickname, typed through the real text input the page puts over the field. A phone opens
  // its keyboard only for an input focused inside the touch's own handler: the input must be
  // focused as the finger lifts, before the game's next frame.
  await page.addInitScript(() => {
    window.jellyFocusedDuring = [];
    const focus = HTMLElement.prototype.focus;
    HTMLElement.prototype.focus = function (...rest) {
      window.jellyFocusedDuring.push(window.event ? window.event.type : 'no event');
      return focus.apply(this, rest);
    };
  });
  await page.goto(new URL('no-game-here', url).href, { timeout: 120000 });
  await openGame(page, true);
  await page.evaluate(() => Module._jellyarms_step_frames(5, 1 / 60, 0));
  await tapText(page, cdp, 'SettingsButton', smallPhone);
  await page.evaluate(() => Module._jellyarms_step_frames(60, 1 / 60, 0));
  await tapText(page, cdp, 'NameField', smallPhone);
  const focusedByTheTap = await page.evaluate(() => ({ id: document.activeElement && document.activeElement.id,
                                                        during: window.jellyFocusedDuring[0] }));
  measured.nameInputFocusedDuring = focusedByTheTap.during;
  if (focusedByTheTap.id !== 'jelly-text-input' || focusedByTheTap.during !== 'pointerup') {
    fail(`the text input is not focused by the tap's own handler: ${JSON.stringify(focusedByTheTap)}`);
  }
  await page.evaluate(() => Module._jellyarms_step_frames(2, 1 / 60, 0));
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused !== 'jelly-text-input') fail(`tapping the name field focuses no text input (focused: ${focused})`);
  // The symbols font is not part of the page: it comes the first time a character needs it, here
  // the emoji typed into the name.
  const symbolsFetches = () => page.evaluate(() => performance.getEntriesByType('resource')
    .filter((r) => /\/fonts\/Symbola_hint\.ttf$/.test(r.name)).map((r) => r.encodedBodySize));
  if ((await symbolsFetches()).length) fail('the symbols font was fetched before any text needed it');
  await page.keyboard.type('Zoë🐙7');
  await page.evaluate(() => Module._jellyarms_step_frames(2, 1 / 60, 0));
  await page.waitForFunction(() => performance.getEntriesByType('resource')
    .some((r) => /\/fonts\/Symbola_hint\.ttf$/.test(r.name)), null, { timeout: 60000 });
  await page.waitForTimeout(200);
  await page.evaluate(() => Module._jellyarms_step_frames(2, 1 / 60, 0));
  measured.symbolsFont = { bytes: (await symbolsFetches())[0] };
  await page.screenshot({ path: path.join(outDir, 'settings-keyboard.png') });
  await page.keyboard.press('Enter');
  await page.evaluate(() => Module._jellyarms_step_frames(2, 1 / 60, 0));
  const field = (await page.evaluate(() => Module.jellyUi())).canvases.flatMap((c) => c.nodes)
    .find((n) => n.path.endsWith('/NameField/Text'));
  measured.nickname = field && field.text;
  if (!field || !/Zoë🐙7$/.test(field.text)) fail(`the name field does not hold the typed name: ${JSON.stringify(field)}`);
  if (await page.locator('#jelly-text-input').isVisible()) fail('the text input stays after Enter');
  await context.close();

  // Without IndexedDB, and with it refusing to open: the game starts and says once that progress
  // will not be kept.
  for (const [what, block] of [
    ['missing', () => { delete window.indexedDB; Object.defineProperty(window, 'indexedDB', { value: undefined }); }],
    ['blocked', () => { IDBFactory.prototype.open = () => { throw new DOMException('The user denied permission', 'SecurityError'); }; }],
  ]) {
    const bare = await (await browser.newContext({ viewport: { width: smallPhone.width, height: smallPhone.height } })).newPage();
    await bare.addInitScript(block);
    await bare.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
    await bare.waitForFunction(() => window.jellyStartedAt !== undefined || window.jellyExitCode !== undefined,
                               null, { timeout: 120000 });
    const note = bare.locator('#storage-note');
    if (!(await note.isVisible()) || !/will not be kept/.test(await note.innerText())) {
      fail(`with IndexedDB ${what} the start screen does not say progress will not be kept`);
    }
    await bare.screenshot({ path: path.join(outDir, `storage-${what}.png`) });
    await bare.close();
  }
}

async function main() {
  // Playwright starts chromium with a new empty profile of its own.
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
           '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const phoneContext = await browser.newContext({
    viewport: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.deviceScaleFactor,
    isMobile: true,
    hasTouch: true,
  });
  const measured = {};
  const logs = [];
  const cleanups = [];
  try {
    const page = await phoneContext.newPage();
    page.on('console', (m) => logs.push(m.text()));
    page.on('pageerror', (e) => logs.push(`page error: ${e.message}`));
    const cdp = await phoneContext.newCDPSession(page);

    const opened = await openGame(page, true);
    measured.startScreenMs = Math.round(opened.startMs);
    measured.downloadsDoneMs = opened.downloads;
    const webgl = logs.find((l) => l.includes('window:')) || '';
    if (!/WebGL 2|OpenGL ES 3/.test(webgl)) fail(`the game did not open a WebGL 2 canvas (log: ${webgl})`);
    const before = await report(page);
    // A first visit: room 1 waits behind the start screen.
    if (before.outcome !== 'running' || before.room !== 1) fail(`a first visit does not wait in room 1: ${JSON.stringify(before)}`);

    // Room 1's solution from the first frame: the PLAY tap, then the swings. Pictures of the start
    // screen (before the tap) and of a swing.
    // Every pointer position the page hands the game, to hold against the desktop's replayer.
    await page.evaluate(() => {
      const deliver = Module.asm.jellyarms_pointer;
      window.jellyPointers = [];
      Module._jellyarms_pointer = (kind, x, y) => { window.jellyPointers.push([x, y]); deliver(kind, x, y); };
    });
    let startTaken = false;
    let midSwingTaken = false;
    await replay(page, cdp, loadScript('Room_01.json'), 600, async (frame) => {
      if (!startTaken) {
        await page.screenshot({ path: path.join(outDir, 'start-screen.png') });
        startTaken = true;
      } else if (!midSwingTaken && frame > 150) {
        await page.screenshot({ path: path.join(outDir, 'mid-swing.png') });
        midSwingTaken = true;
      }
    });
    const room1 = loadScript('Room_01.json');
    const expected = room1.events.filter((e) => ['down', 'move', 'up'].includes(e.type))
      .map((e) => mapPosition(e, screenOf(room1), { width: 1080, height: 1920 }));
    const delivered = await page.evaluate(() => window.jellyPointers);
    const bent = delivered.findIndex((p, i) => !expected[i] || Math.fround(p[0]) !== expected[i].x || Math.fround(p[1]) !== expected[i].y);
    if (delivered.length !== expected.length || bent >= 0) {
      fail(`the page's pointer positions are not the desktop replayer's (${delivered.length} of ${expected.length}; ` +
           `first differing: ${JSON.stringify(delivered[bent])} for ${JSON.stringify(expected[bent])})`);
    }
    const won = await report(page);
    measured.room1 = won;
    if (won.room !== 1 || won.outcome !== 'won') fail(`room 1 was not won: ${JSON.stringify(won)}`);
    // The desktop's replay of the same script, as many frames, saving where room 2's will read.
    const desktopData = mkdtempSync(path.join(os.tmpdir(), 'jellyarms-web-test-'));
    cleanups.push(() => rmSync(desktopData, { recursive: true, force: true }));
    measured.room1Desktop = desktopReport('Room_01.json', won.frames, desktopData);
    sameOutcome('room 1', won, measured.room1Desktop);
    // The first touches have let the page's audio start: the song plays, decoded.
    await page.evaluate(() => Module._jellyarms_step_frames(30, 1 / 60, 0));
    measured.music = await page.evaluate(() => Module.jellyMusic());
    if (measured.music.audioContext !== 'running') fail(`the page's audio did not start: ${JSON.stringify(measured.music)}`);
    if (!measured.music.playing || !(measured.music.seconds > 5)) fail(`no song plays: ${JSON.stringify(measured.music)}`);
    await page.evaluate(() => Module._jellyarms_step_frames(60, 1 / 60, 0));
    await page.screenshot({ path: path.join(outDir, 'victory.png') });

    // CONTINUE goes on to room 2, which records the progress.
    await tapText(page, cdp, 'CONTINUE');
    await page.evaluate(() => Module._jellyarms_step_frames(120, 1 / 60, 0));
    const next = await report(page);
    if (next.room !== 2) fail(`CONTINUE did not open room 2: ${JSON.stringify(next)}`);

    // The progress reaches IndexedDB; a reload reads it back.
    await page.evaluate(() => Module._jellyarms_page_hidden(1));
    await page.evaluate(() => Module.jellySaved());
    measured.savedBytes = await savedBytes(page);
    if (measured.savedBytes <= 0) fail('no save in IndexedDB after the win');
    const reopened = await openGame(page, true);
    measured.startScreenAfterReloadMs = Math.round(reopened.startMs);
    measured.downloadsDoneAfterReloadMs = reopened.downloads;
    const saved = await page.evaluate(() => Module.jellySavedText('LevelKey'));
    let level = {};
    try {
      level = JSON.parse(saved);
    } catch {
      fail(`"LevelKey" after the reload is not a progress record: ${JSON.stringify(saved)}`);
    }
    measured.levelKeyAfterReload = level;
    if (!(level.number >= 2)) fail(`"LevelKey" after the reload is ${saved}: room 1's win was lost`);

    // The desktop plays room 2 from the save the page has just read back.
    writeFileSync(path.join(desktopData, 'prefs.sqlite'), Buffer.from(await savedFile(page)));

    // Room 2's solution (the progress now opens room 2), timed frame by frame: each frame waits
    // for its drawing.
    await page.evaluate(() => Module._jellyarms_hold_frames(1));
    const times = [];
    await replay(page, cdp, loadScript('Room_02.json'), 240, null, times);
    measured.room2 = await report(page);
    if (measured.room2.outcome !== 'won') fail(`room 2 was not won: ${JSON.stringify(measured.room2)}`);
    measured.room2Desktop = desktopReport('Room_02.json', measured.room2.frames, desktopData);
    sameOutcome('room 2', measured.room2, measured.room2Desktop);
    times.sort((a, b) => a - b);
    measured.room2FrameMs = {
      frames: times.length,
      mean: +(times.reduce((a, b) => a + b, 0) / times.length).toFixed(2),
      median: +times[Math.floor(times.length / 2)].toFixed(2),
      p95: +times[Math.floor(times.length * 0.95)].toFixed(2),
    };

    // A damaged save (written while no game page is open, so no flush can mend it): the game
    // starts fresh, as on the desktop.
    await page.goto(new URL('no-game-here', url).href, { timeout: 120000 });
    await damageSave(page);
    await openGame(page, true);
    const fresh = await page.evaluate(() => Module.jellySavedText('LevelKey'));
    if (fresh !== '') fail(`a damaged save was read as progress: ${JSON.stringify(fresh)}`);
    if ((await report(page)).room !== 1) fail('after a damaged save the game does not start in room 1');
    await page.evaluate(() => Module._jellyarms_step_frames(2, 1 / 60, 0));
    await page.screenshot({ path: path.join(outDir, 'after-damaged-save.png') });

    await smallPhoneChecks(browser, measured, logs);

    // A desktop browser: the mouse plays, in a portrait column in the middle of a wide window.
    const desk = await (await browser.newContext({ viewport: { width: 1280, height: 800 } })).newPage();
    await desk.goto(`${url}?hold`, { waitUntil: 'domcontentloaded', timeout: 120000 });
    await desk.waitForFunction(() => window.jellyStartedAt !== undefined, null, { timeout: 120000 });
    await desk.evaluate(() => Module._jellyarms_step_frames(30, 1 / 60, 0));
    const column = await desk.locator('#canvas').boundingBox();
    if (!(column.height === 800 && column.width < 500)) fail(`the desktop page is no portrait column: ${JSON.stringify(column)}`);
    const s = column.width / scriptScreen.width;
    // PLAY, where room 1's script taps it.
    await desk.mouse.click(column.x + 540 * s, column.y + column.height - 560 * s);
    await desk.evaluate(() => Module._jellyarms_step_frames(90, 1 / 60, 0));
    const playing = await desk.evaluate(() => Module.jellyReport());
    if (!(playing.timer > 0)) fail(`a mouse click on PLAY did not start room 1: ${JSON.stringify(playing)}`);
    await desk.screenshot({ path: path.join(outDir, 'desktop-browser.png') });
    await desk.close();

    // Without WebGL 2 the page says so instead of staying blank.
    const bare = await (await browser.newContext()).newPage();
    await bare.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
      };
    });
    await bare.goto(url, { waitUntil: 'load', timeout: 120000 });
    const message = await bare.locator('#problem').innerText();
    if (!(await bare.locator('#problem').isVisible()) || !message.includes('WebGL 2')) {
      fail(`without WebGL 2 the page shows no message (it says: ${JSON.stringify(message)})`);
    }
    await bare.screenshot({ path: path.join(outDir, 'no-webgl2.png') });
    await bare.close();

    console.log(JSON.stringify(measured));
  } catch (e) {
    console.error(logs.slice(-30).join('\n'));
    fail(e.stack || String(e));
  } finally {
    writeFileSync(path.join(outDir, 'console.log'), logs.join('\n') + '\n');
    cleanups.forEach((clean) => clean());
    await browser.close();
  }
  writeFileSync(path.join(outDir, 'measured.json'), JSON.stringify(measured, null, 2));
}

main();
