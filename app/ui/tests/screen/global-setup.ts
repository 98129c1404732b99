// Builds the app once into test-results/ and serves it for the screen tests.
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import type { TestProject } from 'vitest/node';
import { startAppServer } from './server';

declare module 'vitest' {
  export interface ProvidedContext {
    appUrl: string;
  }
}

const root = fileURLToPath(new URL('../..', import.meta.url));

export default async function setup(project: TestProject) {
  const outDir = `${root}test-results/app`;
  // Vitest runs with NODE_ENV=test; the screens are tested as they ship.
  process.env.NODE_ENV = 'production';
  await build({ root, logLevel: 'warn', build: { outDir, emptyOutDir: true } });
  const server = await startAppServer(outDir);
  project.provide('appUrl', server.url);
  return () => server.close();
}
