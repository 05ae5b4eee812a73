// A static file server for the browser build's folder, with the content types
// a browser wants for WebAssembly, modules and the app manifest. Only files
// inside the folder are served: a path that climbs out of it (.., an encoded
// slash, a link) or that names a dotfile or dot folder (/.git/config) is 404.
//
//   node serve.mjs FOLDER [PORT] [HOST] [--cert FILE --key FILE]
//
// HOST 0.0.0.0 (the default) lets a phone on the same network in. With a
// certificate and its key (PEM files, see the README) it serves https, which
// a phone needs for the service worker, the wake lock and brotli.
//
// A file built with precompressed copies next to it (NAME.br, NAME.gz) is sent
// as the copy the browser accepts, with the original's content type. Every
// file is opened once and streamed from that descriptor; the descriptor is
// closed when the download ends, fails or the client goes away. A file that
// cannot be read answers 500 (or, once its headers are out, a closed
// connection), and the server goes on serving.
//
// startServer() is used by the browser test and the server's own test as well.
import { createServer as createHttpServer } from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import { constants, readFileSync, realpathSync } from 'node:fs';
import { open } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import { extname, join, relative, sep } from 'node:path';
import { pipeline } from 'node:stream';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ogg': 'audio/ogg',
};

// The precompressed copies, best first.
const kEncodings = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

function hasDotSegment(path) {
  return path.split(/[/\\]/).some((part) => part.startsWith('.'));
}

// The real path of the file `urlPath` names inside `root`, or null.
function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return null;
  const wanted = decoded === '/' ? 'index.html' : decoded.replace(/^\/+/, '');
  // "..", "." and every dotfile or dot folder at once.
  if (hasDotSegment(wanted)) return null;
  try {
    const real = realpathSync(join(root, wanted));
    if (real !== root && !real.startsWith(root + sep)) return null;
    // A link with an ordinary name must not lead to a dotfile either.
    if (hasDotSegment(relative(root, real))) return null;
    return real;
  } catch {
    return null;
  }
}

// The encodings the request accepts (a q of 0 refuses one).
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const item of String(header || '').split(',')) {
    const [name, ...params] = item.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// Opens the best copy of `file` the client accepts: { handle, size, mtime, encoding } or null
// when no copy is a readable regular file (a file removed since it was found reads as missing).
async function openBest(file, accepted) {
  const candidates = kEncodings.filter((e) => accepted.has(e.name)).map((e) => ({ path: file + e.suffix, encoding: e.name }));
  candidates.push({ path: file, encoding: null });
  let lastError = null;
  for (const c of candidates) {
    let handle;
    try {
      // Non-blocking, so a named pipe in the folder cannot hold the open up.
      handle = await open(c.path, constants.O_RDONLY | constants.O_NONBLOCK);
      const info = await handle.stat();
      if (info.isFile()) return { handle, size: info.size, mtime: info.mtime, encoding: c.encoding };
      await handle.close();
    } catch (e) {
      if (handle) await handle.close().catch(() => {});
      if (e.code !== 'ENOENT' && e.code !== 'ENOTDIR' && e.code !== 'EISDIR') lastError = e;
    }
  }
  if (lastError) throw lastError;
  return null;
}

function notFound(res) {
  res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
}

function failed(res, why) {
  console.error('serve: ' + why);
  if (res.headersSent) res.destroy();
  else res.writeHead(500, { 'Content-Type': 'text/plain' }).end('the file cannot be read\n');
}

async function answer(root, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = resolveInside(root, req.url || '/');
  if (!file) return notFound(res);
  let found;
  try {
    found = await openBest(file, acceptedEncodings(req.headers['accept-encoding']));
  } catch (e) {
    return failed(res, 'cannot open ' + file + ': ' + e.message);
  }
  if (!found) return notFound(res);
  const { handle, size, mtime, encoding } = found;
  // Nothing after this point may leave the descriptor open.
  let closed = false;
  const closeHandle = () => {
    if (!closed) {
      closed = true;
      handle.close().catch(() => {});
    }
  };
  const tag = '"' + size.toString(36) + '-' + Math.floor(mtime.getTime()).toString(36) + (encoding ? '-' + encoding : '') + '"';
  const headers = {
    'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
    // A new build must reach the phone on its next visit: always asked again, answered 304 when unchanged.
    'Cache-Control': 'no-cache',
    ETag: tag,
    Vary: 'Accept-Encoding',
  };
  if (encoding) headers['Content-Encoding'] = encoding;
  if (req.headers['if-none-match'] === tag) {
    closeHandle();
    res.writeHead(304, headers).end();
    return;
  }
  headers['Content-Length'] = size;
  if (req.method === 'HEAD' || size === 0) {
    closeHandle();
    res.writeHead(200, headers).end();
    return;
  }
  let stream;
  try {
    stream = handle.createReadStream({ autoClose: true });
  } catch (e) {
    closeHandle();
    return failed(res, 'cannot read ' + file + ': ' + e.message);
  }
  stream.once('close', () => { closed = true; });
  res.writeHead(200, headers);
  // pipeline destroys the stream, closing the file, when the client goes away or either side fails.
  pipeline(stream, res, (e) => {
    closeHandle();
    if (e && e.code !== 'ERR_STREAM_PREMATURE_CLOSE') failed(res, 'sending ' + file + ' stopped: ' + e.message);
  });
}

// Resolves once the server listens: { server, port, close() }. Port 0 picks a
// free one. `tls` ({ cert, key }, PEM text) makes it an https server.
export function startServer(folder, port = 0, host = '127.0.0.1', tls = null) {
  const root = realpathSync(folder);
  const handler = (req, res) => {
    answer(root, req, res).catch((e) => failed(res, 'the request for ' + req.url + ' failed: ' + e.message));
  };
  const server = tls ? createHttpsServer({ cert: tls.cert, key: tls.key }, handler) : createHttpServer(handler);
  // A malformed request or a client that hangs up mid-request costs its own connection only.
  server.on('clientError', (e, socket) => {
    if (socket.writable && e.code !== 'ECONNRESET') socket.end('HTTP/1.1 400 Bad Request\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      server.on('error', (e) => console.error('serve: ' + e.message));
      resolve({
        server,
        port: server.address().port,
        close: () => new Promise((done) => {
          server.close(done);
          server.closeAllConnections?.();
        }),
      });
    });
  });
}

function parseCommandLine(list) {
  const positional = [];
  const named = {};
  for (let i = 0; i < list.length; i++) {
    if (list[i] === '--cert' || list[i] === '--key') {
      if (i + 1 >= list.length) return null;
      named[list[i].slice(2)] = list[++i];
    } else if (list[i].startsWith('--')) {
      return null;
    } else {
      positional.push(list[i]);
    }
  }
  if (positional.length < 1 || positional.length > 3 || !named.cert !== !named.key) return null;
  const [folder, portText = '8080', host = '0.0.0.0'] = positional;
  if (!/^\d+$/.test(portText) || Number(portText) > 65535) return null;
  return { folder, port: Number(portText), host, cert: named.cert, key: named.key };
}

if (process.argv[1] && fileURLToPath(import.meta.url) === realpathSync(process.argv[1])) {
  const options = parseCommandLine(process.argv.slice(2));
  if (!options) {
    console.error('usage: node serve.mjs FOLDER [PORT] [HOST] [--cert CERT.pem --key KEY.pem]');
    process.exit(2);
  }
  let tls = null;
  if (options.cert) {
    try {
      tls = { cert: readFileSync(options.cert), key: readFileSync(options.key) };
    } catch (e) {
      console.error('serve: the certificate or its key cannot be read: ' + e.message);
      process.exit(2);
    }
  }
  let port;
  try {
    ({ port } = await startServer(options.folder, options.port, options.host, tls));
  } catch (e) {
    console.error('serve: cannot serve ' + options.folder + ' on ' + options.host + ':' + options.port + ': ' + e.message);
    process.exit(1);
  }
  const everywhere = options.host === '0.0.0.0' || options.host === '::';
  const addresses = everywhere ? ['127.0.0.1'] : [options.host];
  if (everywhere) {
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || []) if (a.family === 'IPv4' && !a.internal) addresses.push(a.address);
  }
  const scheme = tls ? 'https' : 'http';
  console.log('Reaper Row is served from ' + options.folder + '. Open it in a browser:');
  for (const a of addresses) console.log('  ' + scheme + '://' + a + ':' + port + '/');
  if (everywhere) {
    console.log('It is open to every device on this network (REAPER_WEB_HOST=127.0.0.1 keeps it on this machine);');
    console.log('a phone on the same network uses one of the addresses other than 127.0.0.1. Ctrl+C stops.');
  } else {
    console.log('Only ' + options.host + ' is served. Ctrl+C stops.');
  }
}
