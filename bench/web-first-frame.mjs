// How long the browser build takes to its first drawn frame, cold (a fresh
// browser profile: nothing cached, no service worker) and warm (the same
// profile opened again), on loopback and over an emulated phone network
// (Chromium's network conditions: 9 Mbps down and up, 60 ms latency).
// Prints each run and the median of the runs, and the bytes the cold page
// took over the network with the encodings the server chose.
//
//   node bench/web-first-frame.mjs --site build/web/site --npm build/web/npm/node_modules \
//        --chromium /usr/bin/chromium [--runs 5] [--profiles loopback,phone] [--trace 1]
//
// With --trace 1 the first run's cold and warm visits also print where their
// time went: the page's start-up marks and the game's log lines, each at its
// time after the navigation began.
//
// A measurement, not a test: it asserts nothing and is not part of the suite.
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { startServer } from '../engine/platform/web/serve.mjs';

const opts = { runs: '5', profiles: 'loopback,phone' };
const list = process.argv.slice(2);
for (let i = 0; i + 1 < list.length; i += 2) opts[list[i].replace(/^--/, '')] = list[i + 1];
for (const need of ['site', 'npm', 'chromium'])
  if (!opts[need]) throw new Error('web-first-frame: --' + need + ' is missing');
const require = createRequire(join(resolve(opts.npm), 'package.json'));
const puppeteer = require('puppeteer-core');

const kNetworks = {
  loopback: null,
  phone: { offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 },
};
const kPhone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

const server = await startServer(opts.site);
const url = 'http://127.0.0.1:' + server.port + '/';

// One visit: ms from navigation to the first frame, and what came over the network.
async function visit(browser, network) {
  const page = await browser.newPage();
  await page.setViewport(kPhone);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  const encodings = {};
  let bytes = 0;
  const requests = new Map();
  cdp.on('Network.responseReceived', (e) => {
    const name = new URL(e.response.url).pathname;
    const enc = e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || 'none';
    requests.set(e.requestId, name);
    encodings[name] = (e.response.fromServiceWorker ? 'service worker' : enc) + (e.response.status === 304 ? ' (304)' : '');
  });
  cdp.on('Network.loadingFinished', (e) => { if (requests.has(e.requestId)) bytes += e.encodedDataLength; });
  // The game's log lines by the time they were written (the console's epoch ms).
  const lines = [];
  if (opts.trace) {
    await cdp.send('Runtime.enable');
    cdp.on('Runtime.consoleAPICalled', (e) => {
      const text = e.args.map((a) => a.value ?? a.description ?? '').join(' ');
      lines.push({ at: e.timestamp, text: text.replace(/^\S+ \S+ /, '').slice(0, 110) });
    });
  }
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  await page.waitForFunction(() => window.reaperFirstFrameMs !== undefined || window.reaperError !== undefined,
    { timeout: 120000, polling: 50 });
  const result = await page.evaluate(() => ({ ms: window.reaperFirstFrameMs, error: window.reaperError }));
  if (result.error) throw new Error('the page failed: ' + result.error);
  let trace = null;
  if (opts.trace) {
    const marks = await page.evaluate(() => ({
      origin: performance.timeOrigin,
      entries: [...performance.getEntriesByType('navigation').map((n) => ({ name: 'html received', at: n.responseEnd })),
        ...performance.getEntriesByType('mark').map((m) => ({ name: m.name, at: m.startTime }))],
    }));
    trace = [...marks.entries.map((m) => ({ at: m.at, text: 'mark ' + m.name })),
      ...lines.map((l) => ({ at: l.at - marks.origin, text: l.text })), { at: result.ms, text: 'first frame' }]
      .sort((a, b) => a.at - b.at);
  }
  // Let the service worker install before the page goes, as a player's first visit would.
  await page.evaluate(async () => {
    if (!navigator.serviceWorker) return;
    const start = Date.now();
    while (Date.now() < start + 30000) {
      const r = await navigator.serviceWorker.getRegistration();
      if (r && r.active) return;
      if (!r && Date.now() > start + 3000) return;  // a site without one
      await new Promise((done) => setTimeout(done, 100));
    }
  });
  await page.close();
  return { ms: result.ms, bytes, encodings, trace };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const runs = Number(opts.runs);
for (const name of opts.profiles.split(',')) {
  const cold = [], warm = [];
  let sample = null;
  for (let i = 0; i < runs; i++) {
    const profile = mkdtempSync(join(tmpdir(), 'reaper-first-frame-'));
    const browser = await puppeteer.launch({
      executablePath: opts.chromium, headless: true, userDataDir: profile,
      args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--disable-dev-shm-usage',
        '--no-first-run', '--no-default-browser-check'],
    });
    try {
      const c = await visit(browser, kNetworks[name]);
      const w = await visit(browser, kNetworks[name]);
      cold.push(c.ms);
      warm.push(w.ms);
      sample ??= { cold: c, warm: w };
      if (opts.trace && i === 0) {
        for (const [what, v] of [['cold', c], ['warm', w]]) {
          console.log(name + ' ' + what + ' visit, ms after the navigation began:');
          for (const t of v.trace) console.log('  ' + t.at.toFixed(0).padStart(6) + '  ' + t.text);
        }
      }
      console.log(name + ' run ' + (i + 1) + ': cold ' + Math.round(c.ms) + ' ms (' + (c.bytes / 1e6).toFixed(2) +
        ' MB over the network), warm ' + Math.round(w.ms) + ' ms (' + (w.bytes / 1e6).toFixed(3) + ' MB)');
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
  console.log(name + ': median cold ' + Math.round(median(cold)) + ' ms, median warm ' + Math.round(median(warm)) +
    ' ms over ' + runs + ' runs');
  console.log(name + ': cold encodings ' + JSON.stringify(sample.cold.encodings));
  console.log(name + ': warm encodings ' + JSON.stringify(sample.warm.encodings));
}
await server.close();
