// The last step of the browser build: lists the site's files, stamps the
// service worker with the build's version and that list, and writes the
// precompressed copies (NAME.br, NAME.gz, from node's zlib) that serve.mjs
// sends to browsers that take them.
//
//   node pack-site.mjs SITE SW_TEMPLATE CACHE_DIR [--budget BYTES]
//
// SITE/files.json: { version, files: { name: bytes } } (the page's progress
// bar counts against these sizes, the service worker caches these names).
// A copy is written only when it is smaller than the file. The copies are
// kept in CACHE_DIR by content, so an unchanged file is not compressed again.
// Prints the site's size as sent: each file's smallest form, brotli and gzip;
// with --budget, exits 1 when the gzip transfer (the larger, what a phone on plain
// http gets) is larger.
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, readdirSync, renameSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [site, template, cacheDir, ...rest] = process.argv.slice(2);
if (!site || !template || !cacheDir || (rest.length && (rest[0] !== '--budget' || !/^\d+$/.test(rest[1] || '')))) {
  console.error('usage: node pack-site.mjs SITE SW_TEMPLATE CACHE_DIR [--budget BYTES]');
  process.exit(2);
}
const budget = rest.length ? Number(rest[1]) : Infinity;

function listFiles(dir) {
  const out = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) out.push(...listFiles(path));
    else if (entry.isFile() && !/\.(br|gz)$/.test(entry.name)) out.push(relative(site, path));
  }
  return out.sort();
}

// The page itself, everything it loads and the icons; not the worker or the list that name them.
const files = listFiles(site).filter((name) => name !== 'sw.js' && name !== 'files.json');
const hash = createHash('sha256');
const sizes = {};
for (const name of files) {
  const bytes = readFileSync(join(site, name));
  hash.update(name + '\0' + bytes.length + '\0').update(bytes);
  sizes[name] = bytes.length;
}
const version = hash.digest('hex').slice(0, 16);
writeFileSync(join(site, 'files.json'), JSON.stringify({ version, files: sizes }) + '\n');
const worker = readFileSync(template, 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace("['@FILES@']", JSON.stringify(['./', ...files.filter((n) => n !== 'index.html'), 'index.html', 'files.json']));
if (worker.includes('@VERSION@') || worker.includes('@FILES@')) {
  console.error('pack-site: ' + template + ' lacks the version or file list placeholder');
  process.exit(1);
}
writeFileSync(join(site, 'sw.js'), worker);

mkdirSync(cacheDir, { recursive: true });
function compressed(bytes, kind) {
  const key = createHash('sha256').update(bytes).digest('hex') + '.' + kind;
  const cached = join(cacheDir, key);
  if (existsSync(cached)) return readFileSync(cached);
  const out = kind === 'br'
    ? brotliCompressSync(bytes, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_LGWIN]: constants.BROTLI_MAX_WINDOW_BITS,
        [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    })
    : gzipSync(bytes, { level: 9 });
  writeFileSync(cached + '.tmp', out);
  renameSync(cached + '.tmp', cached);
  return out;
}

const totals = { plain: 0, br: 0, gzip: 0 };
for (const name of listFiles(site)) {
  const bytes = readFileSync(join(site, name));
  totals.plain += bytes.length;
  const best = { br: bytes.length, gzip: bytes.length };
  for (const [kind, suffix, total] of [['br', '.br', 'br'], ['gz', '.gz', 'gzip']]) {
    const out = compressed(bytes, kind);
    if (out.length < bytes.length) {
      writeFileSync(join(site, name + suffix), out);
      best[total] = out.length;
    }
  }
  totals.br += best.br;
  totals.gzip += best.gzip;
}
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
console.log('pack-site: version ' + version + ', ' + listFiles(site).length + ' files, ' + mb(totals.plain) +
  ' as built, ' + mb(totals.br) + ' sent with brotli, ' + mb(totals.gzip) + ' with gzip');
if (totals.gzip > budget) {
  console.error('pack-site: FAILED: the site sends ' + mb(totals.gzip) + ' with gzip, more than its budget of ' + mb(budget));
  process.exit(1);
}
