// Prints the size of the page's entry chunk after a build.
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';

const dist = process.argv[2] ?? 'dist';
const page = readFileSync(join(dist, 'index.html'), 'utf8');
const entry = page.match(/<script type="module"[^>]*src="\/([^"]+)"/)?.[1];
if (!entry) {
  console.error('entry chunk: no module script in index.html');
  process.exit(1);
}
const bytes = readFileSync(join(dist, entry));
const kib = (n) => (n / 1024).toFixed(1);
console.log(`entry chunk: ${entry} ${kib(bytes.length)} KiB (gzip ${kib(gzipSync(bytes).length)} KiB)`);
