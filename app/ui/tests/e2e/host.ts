// Starts the program named by DOVRA_E2E_BINARY with the loopback test bridge switched on, in
// fresh folders, and waits for the address it writes once its setup is done.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export interface Host {
  url: string; // the page, token included
  stop(): Promise<void>;
}

const kStartLimitMs = 30_000;

function binary(): string {
  const path = process.env.DOVRA_E2E_BINARY;
  if (!path) throw new Error('set DOVRA_E2E_BINARY to the dovra program to test');
  return path;
}

function stopped(child: ChildProcess): Promise<void> {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve();
    else child.once('exit', () => resolve());
  });
}

async function addressOf(child: ChildProcess, file: string, output: () => string): Promise<string> {
  const deadline = Date.now() + kStartLimitMs;
  while (Date.now() < deadline) {
    if (child.exitCode !== null || child.signalCode !== null) {
      throw new Error(`the program ended before its bridge listened:\n${output()}`);
    }
    try {
      const url = readFileSync(file, 'utf8').trim();
      if (url) return url;
    } catch {
      // not written yet
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no bridge address within ${kStartLimitMs} ms:\n${output()}`);
}

function runtimeFolder(home: string): string {
  const folder = join(home, 'runtime');
  mkdirSync(folder, { mode: 0o700 });
  return folder;
}

export async function startHost(): Promise<Host> {
  const home = mkdtempSync(join(tmpdir(), 'dovra-e2e-'));
  const urlFile = join(home, 'bridge-url');
  let output = '';
  const child = spawn(binary(), [], {
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: join(home, 'data'),
      XDG_STATE_HOME: join(home, 'state'),
      XDG_CONFIG_HOME: join(home, 'config'),
      XDG_RUNTIME_DIR: runtimeFolder(home), // its own single-instance lock, beside no other dovra
      ZOLT_TEST_BRIDGE: urlFile,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  child.stdout!.on('data', (chunk) => (output += chunk));
  child.stderr!.on('data', (chunk) => (output += chunk));
  const stop = async () => {
    child.kill('SIGTERM');
    await stopped(child);
    rmSync(home, { recursive: true, force: true });
  };
  try {
    return { url: await addressOf(child, urlFile, () => output), stop };
  } catch (error) {
    await stop();
    throw error;
  }
}
