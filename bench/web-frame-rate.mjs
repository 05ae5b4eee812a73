// Frames per second of the browser build on an emulated phone (headless
// Chromium, SwiftShader, 390x844 with touch) at each device pixel ratio
// asked for: each ratio in a fresh browser profile, the game opened,
// left to settle (the world's automatic render scale finds its step), then
// the page's animation frames counted over a stretch of seconds. Prints
// each run with the canvas's drawing size, and the median per ratio.
//
//   node bench/web-frame-rate.mjs --site build/web/site --npm build/web/npm/node_modules \
//        --chromium /usr/bin/chromium [--ratios 1,2] [--runs 3] [--settle 5] [--seconds 10]
//
// A measurement, not a test: it asserts nothing and is not part of the suite.
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { startServer } from '../engine/platform/web/serve.mjs';

const opts = { ratios: '1,2', runs: '3', settle: '5', seconds: '10' };
const list = process.argv.slice(2);
for (let i = 0; i + 1 < list.length; i += 2) opts[list[i].replace(/^--/, '')] = list[i + 1];
for (const need of ['site', 'npm', 'chromium'])
  if (!opts[need]) throw new Error('web-frame-rate: --' + need + ' is missing');
const require = createRequire(join(resolve(opts.npm), 'package.json'));
const puppeteer = require('puppeteer-core');

const server = await startServer(opts.site);
const url = 'http://127.0.0.1:' + server.port + '/';
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function measure(ratio) {
  const profile = mkdtempSync(join(tmpdir(), 'reaper-frame-rate-'));
  const browser = await puppeteer.launch({
    executablePath: opts.chromium, headless: true, userDataDir: profile,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--disable-dev-shm-usage',
      '--no-first-run', '--no-default-browser-check'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
    await page.goto(url, { waitUntil: 'load', timeout: 120000 });
    await page.waitForFunction(() => window.reaperFirstFrameMs !== undefined || window.reaperError !== undefined,
      { timeout: 120000, polling: 100 });
    const error = await page.evaluate(() => window.reaperError);
    if (error) throw new Error('the page failed: ' + error);
    await sleep(Number(opts.settle) * 1000);
    // A second animation-frame loop beside the game's: it runs once per frame the browser makes.
    await page.evaluate(() => {
      window.reaperCount = { frames: 0, first: -1, last: -1 };
      const tick = (t) => {
        const c = window.reaperCount;
        if (c.first < 0) c.first = t;
        c.last = t;
        c.frames++;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    await sleep(Number(opts.seconds) * 1000);
    return await page.evaluate(() => {
      const c = window.reaperCount;
      const canvas = document.getElementById('canvas');
      return { fps: (c.frames - 1) / ((c.last - c.first) / 1000), size: canvas.width + 'x' + canvas.height };
    });
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
for (const ratio of opts.ratios.split(',').map(Number)) {
  const rates = [];
  for (let i = 0; i < Number(opts.runs); i++) {
    const r = await measure(ratio);
    rates.push(r.fps);
    console.log('ratio ' + ratio + ' run ' + (i + 1) + ': ' + r.fps.toFixed(1) + ' frames a second, canvas ' + r.size);
  }
  console.log('ratio ' + ratio + ': median ' + median(rates).toFixed(1) + ' frames a second over ' + rates.length + ' runs');
}
await server.close();
