// A static file server for the browser build's folder, with the content types
// a browser wants for WebAssembly and modules. Only files inside the folder are
// served: a path that climbs out of it (.., an encoded slash, a link) is 404.
//
//   node serve.mjs FOLDER PORT [HOST]    (HOST 0.0.0.0 lets a phone on the same network in)
//
// startServer() is used by the browser test as well.
import { createServer } from 'node:http';
import { createReadStream, realpathSync, statSync } from 'node:fs';
import { networkInterfaces } from 'node:os';
import { extname, join, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
};

function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return null;
  const relative = decoded === '/' ? 'index.html' : decoded.replace(/^\/+/, '');
  if (relative.split('/').some((part) => part === '..')) return null;
  try {
    const real = realpathSync(join(root, relative));
    if (real !== root && !real.startsWith(root + sep)) return null;
    return statSync(real).isFile() ? real : null;
  } catch {
    return null;
  }
}

// Resolves once the server listens: { server, port, close() }. Port 0 picks a free one.
export function startServer(folder, port = 0, host = '127.0.0.1') {
  const root = realpathSync(folder);
  const server = createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = resolveInside(root, req.url || '/');
    if (!file) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    res.writeHead(200, {
      'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
      'Content-Length': statSync(file).size,
      // A new build must reach the phone on its next reload.
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') res.end();
    else createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      resolve({ server, port: server.address().port, close: () => new Promise((done) => server.close(done)) });
    });
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === realpathSync(process.argv[1])) {
  const [folder, portText = '8080', host = '0.0.0.0'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT] [HOST]');
    process.exit(2);
  }
  const { port } = await startServer(folder, Number(portText), host);
  const addresses = host === '0.0.0.0' ? ['127.0.0.1'] : [host];
  if (host === '0.0.0.0') {
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || []) if (a.family === 'IPv4' && !a.internal) addresses.push(a.address);
  }
  console.log('Reaper Row is served from ' + folder + '. Open it in a browser:');
  for (const a of addresses) console.log('  http://' + a + ':' + port + '/');
  console.log('(a phone on the same network uses one of the addresses other than 127.0.0.1; Ctrl+C stops)');
}
