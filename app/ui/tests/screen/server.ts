// Serves a built front end on 127.0.0.1 the way the desktop shell does: unknown paths fall back to
// the page, and the page carries the content security policy with its inline script's digest.
import { createHash } from 'node:crypto';
import { readFile } from 'node:fs/promises';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { extname, join, normalize } from 'node:path';

const kTypes: Record<string, string> = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
};

function policy(page: string): string {
  const inline = page.match(/<script>([\s\S]*?)<\/script>/)?.[1] ?? '';
  const digest = createHash('sha256').update(inline).digest('base64');
  return [
    "default-src 'self'",
    `script-src 'self' 'sha256-${digest}'`,
    "style-src 'self' 'unsafe-inline'",
    "img-src 'self' data:",
    "font-src 'self'",
    "object-src 'none'",
    "base-uri 'none'",
    "frame-ancestors 'none'",
  ].join('; ');
}

async function readFirst(root: string, names: string[]): Promise<{ name: string; body: Buffer }> {
  for (const name of names) {
    try {
      return { name, body: await readFile(join(root, name)) };
    } catch {
      // try the next fallback
    }
  }
  throw new Error('missing page');
}

export interface AppServer {
  url: string;
  close(): Promise<void>;
}

export async function startAppServer(root: string): Promise<AppServer> {
  const server: Server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url ?? '/', 'http://x').pathname))
      .replace(/^([/\\])+/, '')
      .replace(/\.\.[/\\]/g, '');
    const wanted = path === '' ? 'index.html' : path;
    try {
      const { name, body } = await readFirst(root, [wanted, `${wanted}.html`, `${wanted}/index.html`, 'index.html']);
      const headers: Record<string, string> = { 'content-type': kTypes[extname(name)] ?? 'application/octet-stream' };
      if (name.endsWith('.html')) headers['content-security-policy'] = policy(body.toString('utf8'));
      response.writeHead(200, headers).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}
