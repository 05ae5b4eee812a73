// The browser build in a real browser: headless chromium (SwiftShader WebGL 2)
// opens the built page from a local server as a phone with a touch screen
// would (its progress bar filling while it loads), plays the first steps of
// the tutorial through touch events, reloads
// the page and checks that the progress came back from IndexedDB, then looks
// at a few pixels of a screenshot. The save in the browser: a reload and a
// closed tab right after a purchase keep it, a damaged copy in localStorage or
// IndexedDB falls back to the other, a store from a newer build is refused
// and left as it is, a refused write says so once and plays on, and a second
// tab does not start. Last, with the animation frames slowed to 8 a second,
// the game clock must keep the wall clock's time.
//
//   node browser-test.mjs --site DIR --npm NODE_MODULES --chromium PATH --out DIR
//
// Every wait is for an event of the page (a frame drawn, a save landed) with a
// generous limit; a limit that runs out fails with what the page last said.
//
// With --native-probe, the navigation probe's browser build (nav-probe.html in
// the site) must print what the native one prints: the same mesh, paths, hits
// and walk from the library's WebAssembly build as from Debian's.
//
// With --native-app, the native game records a minute of autoplay and the
// browser build replays it (replay.html): every state hash and the final
// store must come out the same.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../../engine/platform/web/serve.mjs';

const kWait = 120000;  // ms: a loaded 2-core machine running SwiftShader is slow, but not this slow
const kPhone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

function args() {
  const out = {};
  const list = process.argv.slice(2);
  for (let i = 0; i + 1 < list.length; i += 2) out[list[i].replace(/^--/, '')] = list[i + 1];
  for (const need of ['site', 'npm', 'chromium', 'out'])
    if (!out[need]) throw new Error('browser-test: --' + need + ' is missing');
  return out;
}

const failures = [];
let passed = 0;
function check(what, ok, detail = '') {
  if (ok) {
    passed++;
    console.log('ok: ' + what);
  } else {
    failures.push(what);
    console.log('FAILED: ' + what + (detail ? ' (' + detail + ')' : ''));
  }
}

const opts = args();
const require = createRequire(join(resolve(opts.npm), 'package.json'));
const puppeteer = require('puppeteer-core');
mkdirSync(opts.out, { recursive: true });
const profile = mkdtempSync(join(tmpdir(), 'reaper-web-profile-'));
const consoleLines = [];

const server = await startServer(opts.site);
const url = 'http://127.0.0.1:' + server.port + '/';
const browser = await puppeteer.launch({
  executablePath: opts.chromium,
  headless: true,
  userDataDir: profile,  // a fresh profile: IndexedDB starts empty
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--disable-dev-shm-usage',
    '--no-first-run', '--no-default-browser-check', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'],
  protocolTimeout: kWait * 2,
});

function lastLines() {
  return consoleLines.slice(-15).join('\n    ');
}

async function waitFor(page, what, fn, arg, polling = 'raf') {
  try {
    await page.waitForFunction(fn, { timeout: kWait, polling }, arg);
    return true;
  } catch (e) {
    check(what, false, e.message + '\n    last page output:\n    ' + lastLines());
    return false;
  }
}

// Opens (or reloads) the page and waits for its first drawn frame; the time
// from navigation to that frame, ms, or -1.
async function openAndWaitForFrame(page, reload, polling = 'raf') {
  if (reload) await page.reload({ waitUntil: 'load', timeout: kWait });
  else await page.goto(url, { waitUntil: 'load', timeout: kWait });
  const ok = await waitFor(page, 'the page draws its first frame', () =>
    window.reaperFirstFrameMs !== undefined || window.reaperError !== undefined, undefined, polling);
  if (!ok) return -1;
  const error = await page.evaluate(() => window.reaperError);
  check('the game starts without an error', error === undefined, error);
  return await page.evaluate(() => window.reaperFirstFrameMs);
}

// The save folder as the game wrote it: key -> value of the stored prefs.
async function storedPrefs(page) {
  return await page.evaluate(() => {
    try {
      const text = FS.readFile('/save/reaper-row/prefs.json', { encoding: 'utf8' });
      const entries = JSON.parse(text).entries;
      const out = {};
      for (const [k, v] of Object.entries(entries)) out[k] = v.i ?? v.f ?? v.s;
      return out;
    } catch (e) {
      return { error: String(e) };
    }
  });
}

// From now on this page's writes to IndexedDB never land, as on a phone whose
// page is gone before they finish; only the copy in localStorage can keep
// what the page saves. A new page writes again.
async function holdBackIndexedDb(page) {
  await page.evaluate(() => {
    const real = FS.syncfs;
    FS.syncfs = function (populate, callback) {
      if (!populate) return;  // started, never finished
      return real.apply(this, arguments);
    };
  });
}

// Hides or shows the page as switching tabs does.
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The page being hidden is the game's save point; resolves once IndexedDB has
// the save, then shows the page again (the game plays on).
async function hideAndWaitForSave(page) {
  const before = await page.evaluate(() => window.reaperSaves || 0);
  await setHidden(page, true);
  const saved = await waitFor(page, 'hiding the page saves the game to IndexedDB',
    (n) => (window.reaperSaves || 0) > n, before);
  await setHidden(page, false);
  return saved;
}

// The store's copies as the browser keeps them: the text in localStorage and
// the save folder's files in IndexedDB (emscripten's IDBFS: database "/save",
// one record per path). Read and changed from a page of the site that does
// not run the game, so that nothing saves meanwhile.
const kLocalKey = 'reaper-row/prefs.json';
const kSaved = ['/save/reaper-row/prefs.json', '/save/reaper-row/prefs.json.bak'];

async function leaveTheGame(page) {
  await page.goto(url + 'no-game-here', { waitUntil: 'load', timeout: kWait });
}

async function storeCopies(page) {
  return await page.evaluate(async (key, paths) => {
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open('/save');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const store = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
    const idb = {};
    for (const path of paths) {
      const record = await new Promise((resolve) => {
        const get = store.get(path);
        get.onsuccess = () => resolve(get.result);
        get.onerror = () => resolve(undefined);
      });
      idb[path] = record && record.contents ? new TextDecoder().decode(record.contents) : null;
    }
    db.close();
    return { local: localStorage.getItem(key), idb };
  }, kLocalKey, kSaved);
}

// Replaces the texts of the IndexedDB records named in `texts` (path -> text),
// keeping each record's time stamp and mode.
async function setIdbTexts(page, texts) {
  await page.evaluate(async (t) => {
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open('/save');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const tx = db.transaction('FILE_DATA', 'readwrite');
    const store = tx.objectStore('FILE_DATA');
    for (const [path, text] of Object.entries(t)) {
      const get = store.get(path);
      get.onsuccess = () => {
        const record = get.result;
        record.contents = new TextEncoder().encode(text);
        store.put(record, path);
      };
    }
    await new Promise((resolve, reject) => {
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();
  }, texts);
}

// The copy with one value changed and its checksum left as it was: a copy
// that still parses but is not what the game wrote.
function tampered(text) {
  const j = JSON.parse(text);
  j.entries.House_1_0_UNLOCK_STATE = { s: 'Lock' };
  return JSON.stringify(j);
}

// The store's values minus what every save point writes anew: the time
// stamps, a running build's time left and the time played.
function withoutStamps(prefs) {
  const out = {};
  for (const [k, v] of Object.entries(prefs)) if (!/^(OfflineDate|BoostLastTime_|Stats_PlayTime_)|_UNLOCK_LEFT$/.test(k)) out[k] = v;
  return out;
}

// A game page of its own: console lines collected, the phone's screen.
async function gamePage() {
  const page = await browser.newPage();
  page.on('console', (m) => consoleLines.push(m.type() + ': ' + m.text()));
  page.on('pageerror', (e) => consoleLines.push('pageerror: ' + e.message));
  await page.setViewport(kPhone);
  return page;
}

// Console lines from `from` on that contain `text`.
function saidSince(from, text) {
  return consoleLines.slice(from).some((l) => l.includes(text));
}

// Lines of the two probes, numbers compared within `tolerance`, words exactly.
function probeDifferences(native, web, tolerance) {
  const out = [];
  if (native.length !== web.length) out.push('native printed ' + native.length + ' lines, the browser ' + web.length);
  for (let i = 0; i < Math.min(native.length, web.length); ++i) {
    const a = native[i].split(' '), b = web[i].split(' ');
    const same = a.length === b.length && a.every((word, k) => {
      const x = Number(word), y = Number(b[k]);
      return Number.isFinite(x) && Number.isFinite(y) ? Math.abs(x - y) <= tolerance : word === b[k];
    });
    if (!same) out.push('native "' + native[i] + '" / browser "' + web[i] + '"');
  }
  return out;
}

async function checkNavigation(browserPage) {
  const native = execFileSync(opts['native-probe'], { encoding: 'utf8' }).trim().split('\n');
  await browserPage.goto(url + 'nav-probe.html', { waitUntil: 'load', timeout: kWait });
  if (!await waitFor(browserPage, 'the browser navigation probe runs to its end',
    () => window.probeDone === true || window.probeError !== undefined)) return;
  const error = await browserPage.evaluate(() => window.probeError);
  check('the browser navigation probe runs without an error', error === undefined, error);
  const web = await browserPage.evaluate(() => window.probeLines);
  writeFileSync(join(opts.out, 'nav-probe-native.txt'), native.join('\n') + '\n');
  writeFileSync(join(opts.out, 'nav-probe-web.txt'), web.join('\n') + '\n');
  const differences = probeDifferences(native, web, 0.01);
  check('navigation in the browser gives what it gives natively', differences.length === 0, differences.join('; '));
}

// Asks the running game (Module.reaperQuery); "" when it has no answer.
async function ask(page, question) {
  return await page.evaluate((q) => (window.Module && Module.reaperQuery ? Module.reaperQuery(q) : ''), question);
}

// Where a person would tap the target the words name, in page pixels (the
// game answers in its screen pixels, bottom-left origin); null when it is not on screen.
async function tapPoint(page, words) {
  return await page.evaluate((q) => {
    const answer = Module.reaperQuery(q);
    if (!answer) return null;
    const [x, y] = answer.split(' ').map(Number);
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    return { x: r.left + x * r.width / canvas.width, y: r.top + (canvas.height - y) * r.height / canvas.height };
  }, 'tap ' + words);
}

// Waits until the game shows the target the words name, then taps it with a finger.
async function tapTarget(page, what, words) {
  if (!await waitFor(page, what + ' is on screen', (q) => Module.reaperQuery(q) !== '', 'tap ' + words)) return false;
  const point = await tapPoint(page, words);
  if (!point) return false;
  await page.touchscreen.tap(point.x, point.y);
  return true;
}

// Waits until the store holds `value` under `key` in the running game.
async function waitForPref(page, what, key, value) {
  return await waitFor(page, what, ([k, v]) => Module.reaperQuery('pref ' + k) === v, [key, value]);
}

async function checkReplay(replayPage) {
  const recording = join(opts.site, 'run.rec');
  const save = mkdtempSync(join(tmpdir(), 'reaper-web-native-'));
  try {
    execFileSync(opts['native-app'], ['--headless', '--autoplay', '--preset', 'loop', '--seconds', '60', '--seed', '7',
      '--clock-start', '1800000000', '--save-dir', save, '--record', recording], { stdio: 'ignore' });
  } finally {
    rmSync(save, { recursive: true, force: true });
  }
  await replayPage.goto(url + 'replay.html', { waitUntil: 'load', timeout: kWait });
  if (!await waitFor(replayPage, 'the browser replays the native recording to its end',
    () => window.replayEnded === true || window.replayError !== undefined)) return;
  const lines = await replayPage.evaluate(() => window.replayLines);
  writeFileSync(join(opts.out, 'replay.log'), lines.join('\n') + '\n');
  const error = await replayPage.evaluate(() => window.replayError);
  const verdict = lines.filter((l) => l.includes('replay')).slice(-3).join(' / ');
  check('the browser replays a native minute of play with the same state hashes and store',
    error === undefined && lines.some((l) => l.includes('replay matches the recording: 60 game seconds')),
    error || verdict);
}

// Colours of the screenshot at fractions of its size, decoded by the browser.
async function pixelsAt(page, png, points) {
  return await page.evaluate(async (b64, pts) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return pts.map(([fx, fy]) => Array.from(
      g.getImageData(Math.floor(fx * (img.width - 1)), Math.floor(fy * (img.height - 1)), 1, 1).data.slice(0, 3)));
  }, Buffer.from(png).toString('base64'), points);
}

// ---- Like an app (web-load): installable, log levels, and a start without a network ----
async function checkLikeAnApp(page) {
  const app = await page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const icons = [];
    for (const icon of manifest.icons || []) {
      const img = new Image();
      img.src = icon.src;
      await img.decode().catch(() => {});
      icons.push(icon.sizes + ' ' + img.naturalWidth + 'x' + img.naturalHeight);
    }
    return { manifest, icons };
  });
  const m = app.manifest;
  check('the web app manifest makes the game a portrait app of its own with its icons',
    m.name === 'Reaper Row' && m.short_name && m.display === 'standalone' && m.orientation === 'portrait' &&
    /^#[0-9a-f]{6}$/i.test(m.theme_color) && app.icons.join() === '192x192 192x192,512x512 512x512',
    JSON.stringify(app));
  check('the game\'s info lines are console info, not warnings',
    consoleLines.some((l) => l.startsWith('info: ') && l.includes('[info]')) &&
    !consoleLines.some((l) => l.startsWith('warn') && l.includes('[info]')), lastLines());

  if (!await waitFor(page, 'the service worker has the site and runs the page',
    () => navigator.serviceWorker && navigator.serviceWorker.controller !== null)) return;
  await page.setOfflineMode(true);
  try {
    const ms = await openAndWaitForFrame(page, true);
    check('with no network the game starts from the service worker\'s copy', ms >= 0);
    check('the game started offline has the saved house',
      await waitForPref(page, 'the offline game has the waiting house', 'House_1_0_UNLOCK_STATE', 'WaitLock'));
  } finally {
    await page.setOfflineMode(false);
  }

  // A new build put on the server: the visit that finds it still plays the
  // old one, the visit after starts the new one, and the old cache is gone.
  const oldCaches = await page.evaluate(async () => (await caches.keys()).join());
  const page0 = readFileSync(join(opts.site, 'index.html'), 'utf8');
  const worker0 = readFileSync(join(opts.site, 'sw.js'), 'utf8');
  for (const name of ['index.html', 'sw.js'])
    for (const copy of ['.br', '.gz']) rmSync(join(opts.site, name + copy), { force: true });
  writeFileSync(join(opts.site, 'index.html'), page0.replace('<head>', '<head>\n<meta name="reaper-build" content="next">'));
  writeFileSync(join(opts.site, 'sw.js'), worker0.replace(/const kVersion = (["'])([0-9a-f]+)\1/, "const kVersion = '$2-next'"));
  const isNext = () => page.evaluate(() => document.querySelector('meta[name=reaper-build]') !== null);
  await openAndWaitForFrame(page, true);
  check('the visit that finds a new build still plays the one it has', !await isNext());
  if (await waitFor(page, 'the new build takes over the cache', async () =>
    /^reaper-row-[0-9a-f]+-next$/.test((await caches.keys()).join()))) {
    await openAndWaitForFrame(page, true);
    check('the next visit starts the new build', await isNext());
    const caches1 = await page.evaluate(async () => (await caches.keys()).join());
    check('only the new build stays cached', /^reaper-row-[0-9a-f]+-next$/.test(caches1) && caches1 !== oldCaches,
      oldCaches + ' -> ' + caches1);
  }
}

try {
  let page = await gamePage();
  // Every width the progress bar takes on the first visit, in order.
  await page.evaluateOnNewDocument(() => {
    window.reaperBarWidths = [];
    const watch = new MutationObserver(() => {
      const bar = document.getElementById('loading-bar');
      if (!bar) return;
      watch.disconnect();
      window.reaperBarWidths.push(bar.style.width);
      new MutationObserver(() => window.reaperBarWidths.push(bar.style.width))
        .observe(bar, { attributes: true, attributeFilter: ['style'] });
    });
    watch.observe(document, { childList: true, subtree: true });
  });

  const firstMs = await openAndWaitForFrame(page, false);
  if (firstMs >= 0) console.log('first frame ' + Math.round(firstMs) + ' ms after opening the page');
  // The bar moves while the files arrive (not only from empty to full), never
  // back, fills at the first frame, and the loading screen then goes.
  const widths = (await page.evaluate(() => window.reaperBarWidths)).map((w) => parseFloat(w) || 0);
  check('the progress bar fills step by step while the game loads',
    widths.length > 0 && widths.some((w) => w > 0 && w < 85) && widths.every((w, i) => i === 0 || w >= widths[i - 1]) &&
    widths[widths.length - 1] === 100, JSON.stringify(widths));
  check('the loading screen goes after the first frame',
    await waitFor(page, 'the loading screen is removed', () => !document.getElementById('loading'), undefined, 100));
  const webgl = consoleLines.find((l) => l.includes('renderer:')) || '';
  check('the game draws with WebGL 2', /WebGL 2/.test(webgl), webgl || lastLines());

  // The tutorial's first steps, as a player does them: the plot's sign opens
  // the build panel, whose unlock of the first house is free.
  check('the guide starts at its beginning', await ask(page, 'pref CUR_GUIDE') !== 'ClickHouseBuild',
    await ask(page, 'pref CUR_GUIDE'));
  if (await tapTarget(page, 'the plot of the first house', 'AddBuild'))
    await waitForPref(page, 'a tap on the plot opens the build panel', 'CUR_GUIDE', 'ClickHouseUnlock');
  await holdBackIndexedDb(page);
  if (await tapTarget(page, 'the free unlock of the build panel', 'uiUnlockBuild btnUnlock')) {
    check('the free unlock starts building the first house',
      await waitForPref(page, 'the first house waits to be built', 'House_1_0_UNLOCK_STATE', 'WaitLock'));
    check('the tutorial moves on to building the house',
      await waitForPref(page, 'the tutorial stands at ClickHouseBuild', 'CUR_GUIDE', 'ClickHouseBuild'));
  }

  // Reloaded the moment the purchase shows, IndexedDB's writes held back.
  await openAndWaitForFrame(page, true);
  check('a reload right after a purchase keeps it',
    await ask(page, 'pref House_1_0_UNLOCK_STATE') === 'WaitLock' && await ask(page, 'pref CUR_GUIDE') === 'ClickHouseBuild',
    await ask(page, 'pref House_1_0_UNLOCK_STATE') + ' ' + await ask(page, 'pref CUR_GUIDE'));

  check('the save point is reached', await hideAndWaitForSave(page));
  const saved = await storedPrefs(page);
  check('the store was written', saved.error === undefined, saved.error);

  check('the save holds the house and the tutorial step',
    saved.House_1_0_UNLOCK_STATE === 'WaitLock' && saved.CUR_GUIDE === 'ClickHouseBuild', JSON.stringify(saved));

  await openAndWaitForFrame(page, true);
  const restored = await storedPrefs(page);
  // The page's last save point, as it went, is the one that comes back.
  check('the reloaded page reads the store back',
    JSON.stringify(withoutStamps(restored)) === JSON.stringify(withoutStamps(saved)), JSON.stringify(restored));
  // What the reloaded game plays with, and saves again at its next save point.
  check('after the reload the first house still waits to be built',
    await waitForPref(page, 'the reloaded game has the waiting house', 'House_1_0_UNLOCK_STATE', 'WaitLock'));
  check('after the reload the tutorial still stands at ClickHouseBuild',
    await waitForPref(page, 'the reloaded game has the tutorial step', 'CUR_GUIDE', 'ClickHouseBuild'));
  check('the reloaded game saves again', await hideAndWaitForSave(page));
  const again = await storedPrefs(page);
  check('its save keeps the house and the tutorial step',
    again.House_1_0_UNLOCK_STATE === 'WaitLock' && again.CUR_GUIDE === 'ClickHouseBuild', JSON.stringify(again));

  // The waiting house shows its panel with the blue skip button; where the
  // game says that button is, the screenshot must be mostly that blue (the
  // label's letters are white), and the whole canvas must show the world.
  // Still where it was on the frame before: the panel has finished popping in.
  const shown = await waitFor(page, 'the reloaded game shows the waiting house\'s panel', (q) => {
    const answer = Module.reaperQuery(q);
    const steady = answer !== '' && answer === window.reaperLastAnswer;
    window.reaperLastAnswer = answer;
    return steady;
  }, 'tap uiUnlockBuild btnSkip');
  const skip = shown ? await tapPoint(page, 'uiUnlockBuild btnSkip') : null;
  const png = await page.screenshot({ type: 'png' });
  writeFileSync(join(opts.out, 'browser.png'), png);
  const grid = [];
  for (let y = 0.1; y < 1; y += 0.2) for (let x = 0.1; x < 1; x += 0.2) grid.push([x, y]);
  const colours = await pixelsAt(page, png, grid);
  // The page around the canvas is black, and a canvas WebGL never drew on shows black too.
  const lit = colours.filter((c) => c[0] + c[1] + c[2] > 30);
  check('the picture of the game fills the canvas', lit.length === colours.length, JSON.stringify(colours));
  const distinct = new Set(colours.map((c) => c.map((v) => v >> 4).join(',')));
  check('the picture shows a world, not one flat colour', distinct.size >= 3, JSON.stringify(colours));
  if (skip) {
    const size = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
    const around = [];
    for (const dx of [-12, -6, 0, 6, 12]) for (const dy of [-6, 0, 6]) around.push([(skip.x + dx) / (size[0] - 1), (skip.y + dy) / (size[1] - 1)]);
    const button = await pixelsAt(page, png, around);
    const blue = button.filter(([r, g, b]) => b > r + 40 && b > g + 20);
    check('the skip button is drawn where the game says it is', blue.length * 2 > button.length, JSON.stringify(button));
  }
  await checkLikeAnApp(page);

  // The canvas draws at the screen's pixel ratio up to 2, and follows it.
  const canvasScale = (ratio) => waitFor(page, 'the canvas follows a pixel ratio of ' + ratio, (r) => {
    const c = document.getElementById('canvas');
    return c.width === Math.round(c.getBoundingClientRect().width * Math.min(r, 2));
  }, ratio);
  await page.setViewport({ ...kPhone, deviceScaleFactor: 3 });
  check('a pixel ratio of 3 draws at 2', await canvasScale(3));
  await page.setViewport(kPhone);
  check('back at a pixel ratio of 1 the canvas draws at 1', await canvasScale(1));

  // A notched phone's safe-area insets reach the engine in drawing pixels.
  // Headless Chromium has no notch: the page's probe element is padded as a
  // phone's browser would pad it (top, right, bottom, left), at ratio 2.
  await page.setViewport({ ...kPhone, deviceScaleFactor: 2 });
  await page.evaluate(() => {
    document.getElementById('safe-area').style.padding = '47px 3px 34px 5px';
    window.dispatchEvent(new Event('resize'));
  });
  const insetsSeen = await waitFor(page, 'the engine holds the page\'s safe-area insets',
    () => Module.reaperQuery('safe-area') === '10 94 6 68');
  check('the page hands its safe-area insets to the engine', insetsSeen, await ask(page, 'safe-area'));
  await page.evaluate(() => { document.getElementById('safe-area').style.padding = ''; });
  await page.setViewport(kPhone);
  check('without a notch the safe area is the whole canvas',
    await waitFor(page, 'the safe area clears', () => Module.reaperQuery('safe-area') === '0 0 0 0'));

  // A second tab of the game does not start, and says why.
  const second = await gamePage();
  await second.goto(url, { waitUntil: 'load', timeout: kWait });
  if (await waitFor(second, 'the second tab decides', () => window.reaperRefused !== undefined ||
      window.reaperFirstFrameMs !== undefined, undefined, 100)) {
    const refusal = await second.evaluate(() => [window.reaperRefused, (document.getElementById('status') || {}).textContent,
      !!document.querySelector('script[src="reaper-row.js"]')]);
    check('a second tab refuses to play and says the game is open in another tab',
      refusal[0] === 'another-tab' && /open in another tab/.test(refusal[1]) && !refusal[2], JSON.stringify(refusal));
  }
  await second.close();

  // The house's build skipped through the advertisement and completed: the
  // tab is closed the moment the house is built (IndexedDB's writes held
  // back), then the page opened anew.
  if (await tapTarget(page, 'the skip button', 'uiUnlockBuild btnSkip') &&
      await waitFor(page, 'the complete button after the advertisement is on screen',
        (q) => Module.reaperQuery(q) !== '', 'tap uiUnlockBuild btnComplete')) {
    await holdBackIndexedDb(page);
    if (await tapTarget(page, 'the complete button', 'uiUnlockBuild btnComplete') &&
        await waitForPref(page, 'the first house is built', 'House_1_0_UNLOCK_STATE', 'Unlock')) {
      await page.close();
      page = await gamePage();
      await openAndWaitForFrame(page, false);
      check('closing the tab right after a purchase and opening the page keeps it',
        await ask(page, 'pref House_1_0_UNLOCK_STATE') === 'Unlock', await ask(page, 'pref House_1_0_UNLOCK_STATE'));
    }
  }

  // A browser that refuses the write (full, private) keeps the game playing
  // and says so once.
  await page.evaluate(() => {
    window.reaperRealSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () { throw new DOMException('the quota has been exceeded', 'QuotaExceededError'); };
  });
  await hideAndWaitForSave(page);
  const clockBefore = Number(await ask(page, 'clock'));
  check('the game plays on after a refused write',
    await waitFor(page, 'the game clock moves on', (t) => Number(Module.reaperQuery('clock')) > t + 1, clockBefore));
  await hideAndWaitForSave(page);
  const notices = await page.evaluate(() => [window.reaperNotices, !!document.getElementById('notice')]);
  check('a refused write says once on screen that progress cannot be saved',
    JSON.stringify(notices[0]) === JSON.stringify(['cannot-save: Progress cannot be saved in this browser']) &&
    notices[1], JSON.stringify(notices));
  await page.evaluate(() => { Storage.prototype.setItem = window.reaperRealSetItem; });

  // Both copies hold the built house; each damaged in turn, the other answers.
  await hideAndWaitForSave(page);
  await leaveTheGame(page);
  let copies = await storeCopies(page);
  check('localStorage and IndexedDB both hold the store',
    copies.local && copies.local.includes('"Unlock"') && copies.idb[kSaved[0]] && copies.idb[kSaved[0]].includes('"Unlock"'),
    JSON.stringify(copies).slice(0, 300));
  await page.evaluate((k, t) => localStorage.setItem(k, t), kLocalKey, tampered(copies.local));
  let mark = consoleLines.length;
  await openAndWaitForFrame(page, false);
  check('a damaged localStorage copy falls back to IndexedDB',
    await ask(page, 'pref House_1_0_UNLOCK_STATE') === 'Unlock' &&
    saidSince(mark, "the browser's localStorage copy is damaged (checksum mismatch"), lastLines());

  await leaveTheGame(page);
  copies = await storeCopies(page);
  await setIdbTexts(page, { [kSaved[0]]: tampered(copies.idb[kSaved[0]]), [kSaved[1]]: '{"format":"reaper-row-prefs"' });
  mark = consoleLines.length;
  await openAndWaitForFrame(page, false);
  check('a damaged IndexedDB copy falls back to localStorage',
    await ask(page, 'pref House_1_0_UNLOCK_STATE') === 'Unlock' &&
    saidSince(mark, 'the save file /save/reaper-row/prefs.json is damaged') &&
    saidSince(mark, "loaded the browser's localStorage copy"), lastLines());

  // A store written by a newer build: this page refuses it, says so and
  // leaves every copy as it was.
  await hideAndWaitForSave(page);
  await leaveTheGame(page);
  const good = await storeCopies(page);
  const newer = JSON.stringify({ ...JSON.parse(good.local), version: 2 });
  await page.evaluate((k, t) => localStorage.setItem(k, t), kLocalKey, newer);
  await page.goto(url, { waitUntil: 'load', timeout: kWait });
  if (await waitFor(page, 'the page refuses the newer store', () => window.reaperRefused !== undefined ||
      window.reaperFirstFrameMs !== undefined, undefined, 100)) {
    const said = await page.evaluate(() => [window.reaperRefused, (document.getElementById('status') || {}).textContent]);
    check('a store from a newer build is refused on screen',
      said[0] === 'store-refused' && /newer version/.test(said[1]), JSON.stringify(said));
  }
  await leaveTheGame(page);
  const after = await storeCopies(page);
  check('the refused store and the IndexedDB copies are left as they were',
    after.local === newer && JSON.stringify(after.idb) === JSON.stringify(good.idb));
  await page.evaluate((k, t) => localStorage.setItem(k, t), kLocalKey, good.local);
  await page.close();

  // A page on plain http has no Web Locks: the tabs ask each other over a
  // broadcast channel. Both pages here are made to lack them.
  const withoutLocks = () => Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get: () => undefined });

  // Animation frames at 8 a second (a slow phone): the game runs as many
  // fixed steps as the time demands, so its clock keeps the wall clock's time.
  // Scaled down from a boost losing at most 2 s in 60 s: the same share of
  // 20 s. A frame that came more than 0.25 s late counts only 0.25 s of game
  // time by design; that lateness (a loaded machine) is left out and shown.
  const slow = await gamePage();
  await slow.evaluateOnNewDocument(withoutLocks);
  await slow.evaluateOnNewDocument(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.reaperFrames = { last: -1, count: 0, late: 0 };
    window.requestAnimationFrame = (callback) => raf(function wait(t) {
      const f = window.reaperFrames;
      if (f.last >= 0 && t - f.last < 121) return raf(wait);
      if (f.last >= 0 && t - f.last > 250) f.late += t - f.last - 250;
      f.last = t;
      f.count++;
      callback(t);
    });
  });
  await openAndWaitForFrame(slow, false, 100);
  await new Promise((r) => setTimeout(r, 2000));
  const sample = () => slow.evaluate(() => ({ game: Number(Module.reaperQuery('clock')), ...window.reaperFrames }));
  const a = await sample();
  await new Promise((r) => setTimeout(r, 20000));
  const b = await sample();
  const wallS = (b.last - a.last) / 1000, gameS = b.game - a.game, lateS = (b.late - a.late) / 1000;
  const fps = (b.count - a.count) / wallS;
  const lost = wallS - lateS - gameS;
  console.log('at ' + fps.toFixed(1) + ' frames a second: ' + gameS.toFixed(2) + ' s of game time in ' +
    wallS.toFixed(2) + ' s of wall time (' + lateS.toFixed(2) + ' s of it late frames)');
  check('at 8 frames a second the game clock keeps wall-clock time', fps < 9 && lost <= 2 * wallS / 60,
    'lost ' + lost.toFixed(2) + ' s');

  const third = await gamePage();
  await third.evaluateOnNewDocument(withoutLocks);
  await third.goto(url, { waitUntil: 'load', timeout: kWait });
  if (await waitFor(third, 'the tab without Web Locks decides', () => window.reaperRefused !== undefined ||
      window.reaperFirstFrameMs !== undefined, undefined, 100)) {
    check('without Web Locks a second tab is still refused', await third.evaluate(() => window.reaperRefused) === 'another-tab');
  }
  await third.close();
  await slow.close();

  if (opts['native-probe']) await checkNavigation(await browser.newPage());
  if (opts['native-app']) await checkReplay(await browser.newPage());
} catch (e) {
  check('the browser test runs to its end', false, (e && e.stack) || String(e));
} finally {
  writeFileSync(join(opts.out, 'console.log'), consoleLines.join('\n') + '\n');
  await browser.close().catch(() => {});
  await server.close();
  rmSync(profile, { recursive: true, force: true });
}

console.log(passed + ' passed, ' + failures.length + ' failed');
process.exit(failures.length ? 1 : 0);
