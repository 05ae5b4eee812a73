// The page's server (engine/platform/web/serve.mjs) run as its own process,
// the way scripts/web runs it, with the open-file limit a small machine has:
// downloads a client abandons must give their files back, a file that
// vanishes or cannot be read must cost one answer and not the server,
// dotfiles stay hidden, and the precompressed copies are sent to the browsers
// that take them.
//
//   node tests/web/serve-test.mjs
import { spawn } from 'node:child_process';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync, renameSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const kServe = join(dirname(fileURLToPath(import.meta.url)), '../../engine/platform/web/serve.mjs');
const kLimit = 128;  // open files the server may hold, as on the machine where it used to fall over
const kBig = 4 << 20;

// A fresh site folder with a large file, a script with its precompressed copies, dotfiles and traps.
function makeSite() {
  const site = mkdtempSync(join(tmpdir(), 'reaper-serve-'));
  writeFileSync(join(site, 'index.html'), '<!doctype html><title>Reaper Row</title>\n');
  const big = Buffer.alloc(kBig);
  for (let i = 0; i < big.length; i++) big[i] = (i * 2654435761) >>> 24;
  writeFileSync(join(site, 'big.data'), big);
  const script = Buffer.from('console.log("reaper");\n'.repeat(200));
  writeFileSync(join(site, 'game.js'), script);
  writeFileSync(join(site, 'game.js.br'), brotliCompressSync(script));
  writeFileSync(join(site, 'game.js.gz'), gzipSync(script));
  writeFileSync(join(site, 'plain.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  // A copy that is not a file must not be sent in place of the file.
  writeFileSync(join(site, 'odd.js'), script);
  mkdirSync(join(site, 'odd.js.br'));
  mkdirSync(join(site, '.git'));
  writeFileSync(join(site, '.git', 'config'), '[core]\n');
  writeFileSync(join(site, '.env'), 'SECRET=1\n');
  mkdirSync(join(site, 'sub'));
  writeFileSync(join(site, 'sub', '.hidden'), 'hidden\n');
  writeFileSync(join(site, 'sub', 'shown.txt'), 'shown\n');
  symlinkSync('.env', join(site, 'looks-fine.txt'));
  execFileSync('mkfifo', [join(site, 'pipe.data')]);
  return site;
}

// Starts serve.mjs as a child with the open-file limit set; resolves { child, port }.
function startServe(site, limit = kLimit) {
  return new Promise((resolve, reject) => {
    const child = spawn('sh', ['-c', `ulimit -n ${limit} && exec "${process.execPath}" "${kServe}" "${site}" 0 127.0.0.1`],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({ child, port: Number(m[1]), output: () => out });
    });
    child.stderr.on('data', (d) => { out += d; });
    child.once('exit', (code) => reject(new Error('serve.mjs exited with ' + code + ':\n' + out)));
  });
}

function openFiles(pid) {
  return readdirSync('/proc/' + pid + '/fd').length;
}

// One whole request: { status, headers, body }, or { error } when the connection closed early.
function get(port, path, headers = {}, method = 'GET') {
  return new Promise((resolve) => {
    const req = request({ host: '127.0.0.1', port, path, method, headers, agent: false }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
      res.on('error', (e) => resolve({ error: e.code || e.message }));
    });
    req.on('error', (e) => resolve({ error: e.code || e.message }));
    req.end();
  });
}

// Starts downloading `path` and hangs up after the first bytes arrive.
function abandon(port, path) {
  return new Promise((resolve) => {
    const req = request({ host: '127.0.0.1', port, path, agent: false }, (res) => {
      res.once('data', () => {
        req.destroy();
        resolve(res.statusCode);
      });
    });
    req.on('error', () => resolve('error'));
    req.end();
  });
}

// Polls until `fn` is true or about 20 s went by (the server closes files as the hang-ups reach it).
async function eventually(fn) {
  for (let i = 0; i < 200 && !fn(); i++) await new Promise((r) => setTimeout(r, 100));
  return fn();
}

describe('serve.mjs', () => {
  let site;
  let serve;
  before(async () => {
    site = makeSite();
    serve = await startServe(site);
  });
  after(() => {
    serve?.child.kill();
    rmSync(site, { recursive: true, force: true });
  });

  test('abandoned downloads give their files back and the server goes on answering', async () => {
    assert.equal((await get(serve.port, '/big.data')).body.length, kBig);
    const before = openFiles(serve.child.pid);
    // More hang-ups than the server may hold files open: one leaked file each would stop it.
    for (let batch = 0; batch < 10; batch++) {
      const statuses = await Promise.all(Array.from({ length: 20 }, () => abandon(serve.port, '/big.data')));
      assert.deepEqual(new Set(statuses), new Set([200]));
    }
    const settled = await eventually(() => openFiles(serve.child.pid) <= before);
    assert.ok(settled, 'open files: ' + openFiles(serve.child.pid) + ', before the downloads: ' + before);
    const page = await get(serve.port, '/');
    assert.equal(page.status, 200);
    assert.match(page.body.toString(), /Reaper Row/);
    assert.equal((await get(serve.port, '/big.data')).body.length, kBig);
  });

  test('a path with a segment starting with a dot is 404, however it is spelled', async () => {
    const cases = ['/.git/config', '/.env', '/sub/.hidden', '/%2egit/config', '/%2Eenv', '/sub/%2ehidden',
      '/.git/', '/sub/../.env', '/./index.html', '/looks-fine.txt', '/..%2f.env', '/sub%2f.hidden'];
    for (const path of cases) assert.equal((await get(serve.port, path)).status, 404, path);
    assert.equal((await get(serve.port, '/sub/shown.txt')).status, 200);
  });

  test('precompressed copies go to the browsers that accept them, with the file\'s own type', async () => {
    const plain = (await get(serve.port, '/game.js')).body;
    const cases = [
      { accept: 'gzip, deflate, br', encoding: 'br', decode: brotliDecompressSync },
      { accept: 'gzip', encoding: 'gzip', decode: gunzipSync },
      { accept: 'br;q=0, gzip;q=0.5', encoding: 'gzip', decode: gunzipSync },
      { accept: 'identity', encoding: undefined, decode: (b) => b },
      { accept: 'br', path: '/odd.js', encoding: undefined, decode: (b) => b },  // its .br is a folder
    ];
    for (const c of cases) {
      const r = await get(serve.port, c.path || '/game.js', { 'Accept-Encoding': c.accept });
      assert.equal(r.status, 200, c.accept);
      assert.equal(r.headers['content-encoding'], c.encoding, c.accept);
      assert.equal(r.headers['content-type'], 'text/javascript; charset=utf-8', c.accept);
      assert.equal(Number(r.headers['content-length']), r.body.length, c.accept);
      assert.match(r.headers.vary || '', /Accept-Encoding/, c.accept);
      assert.deepEqual(c.decode(r.body), plain, c.accept);
    }
    const wasm = await get(serve.port, '/plain.wasm', { 'Accept-Encoding': 'br, gzip' });
    assert.equal(wasm.headers['content-type'], 'application/wasm');
    assert.equal(wasm.headers['content-encoding'], undefined);
    // An unchanged file is not sent again.
    const first = await get(serve.port, '/game.js', { 'Accept-Encoding': 'br' });
    const again = await get(serve.port, '/game.js', { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
  });

  test('a named pipe, files replaced while they are read and running out of files cost an answer, not the server', async () => {
    assert.equal((await get(serve.port, '/pipe.data')).status, 404);
    // A rebuild under a running server: every file removed and written again while it is downloaded.
    const rebuilding = (async () => {
      for (let i = 0; i < 100; i++) {
        rmSync(join(site, 'game.js'), { force: true });
        rmSync(join(site, 'game.js.br'), { force: true });
        await new Promise((r) => setImmediate(r));
        writeFileSync(join(site, 'game.js.tmp'), 'console.log("rebuilt");\n');
        renameSync(join(site, 'game.js.tmp'), join(site, 'game.js'));
        await new Promise((r) => setImmediate(r));
      }
    })();
    const answers = [];
    for (let batch = 0; batch < 10; batch++) {
      answers.push(...await Promise.all(Array.from({ length: 20 }, (_, i) =>
        get(serve.port, i % 2 ? '/game.js' : '/big.data', { 'Accept-Encoding': 'br, gzip' }))));
    }
    await rebuilding;
    for (const a of answers) {
      assert.ok(!a.error, 'a connection failed: ' + a.error);
      assert.ok([200, 404].includes(a.status), 'status ' + a.status + '\n' + serve.output());
      if (a.status === 200) assert.equal(a.body.length, Number(a.headers['content-length']));
    }
    assert.equal((await get(serve.port, '/game.js')).body.toString(), 'console.log("rebuilt");\n');

    // Far more downloads held open at once than the server has files for: some are refused
    // (500 or a closed connection), the server lives on and answers once they are gone.
    const held = [];
    const outcomes = await Promise.all(Array.from({ length: 3 * kLimit }, () => new Promise((resolve) => {
      const req = request({ host: '127.0.0.1', port: serve.port, path: '/big.data', agent: false }, (res) => {
        res.pause();
        held.push(req);
        resolve(res.statusCode);
      });
      req.on('error', () => resolve('closed'));
      req.setTimeout(20000, () => { req.destroy(); resolve('timeout'); });
      req.end();
    })));
    for (const r of held) r.destroy();
    assert.ok(outcomes.every((o) => o === 200 || o === 500 || o === 'closed'), [...new Set(outcomes)].join(' '));
    assert.ok(outcomes.some((o) => o !== 200), 'the limit was never reached: ' + [...new Set(outcomes)].join(' '));
    assert.ok(await eventually(() => openFiles(serve.child.pid) < 40), 'open files ' + openFiles(serve.child.pid));
    assert.equal((await get(serve.port, '/index.html')).status, 200);
    assert.equal(serve.child.exitCode, null);
  });
});

describe('serve.mjs on its own command line', () => {
  test('it says it serves the network by default and refuses a bad command line', async () => {
    const site = makeSite();
    try {
      const out = await new Promise((resolve) => {
        const child = spawn(process.execPath, [kServe, site, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
        let text = '';
        child.stdout.on('data', (d) => {
          text += d;
          if (/Ctrl\+C/.test(text)) {
            child.kill();
            resolve(text);
          }
        });
      });
      assert.match(out, /open to every device on this network/);
      for (const bad of [[], [site, 'port'], [site, '80', '0.0.0.0', '--cert', 'c.pem'], [site, '--nope']]) {
        let code = 0;
        try {
          execFileSync(process.execPath, [kServe, ...bad], { stdio: 'pipe' });
        } catch (e) {
          code = e.status;
        }
        assert.equal(code, 2, bad.join(' '));
      }
    } finally {
      rmSync(site, { recursive: true, force: true });
    }
  });
});
