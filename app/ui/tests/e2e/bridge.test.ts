// The built front end against the real back end: the page comes from the program's embedded
// files under its content security policy, and commands travel through the test bridge.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Bridge } from '../../src/api/bridge';
import { kArgs } from '../screen/browser';
import { startHost, type Host } from './host';

let host: Host;
let profile: string;
let context: BrowserContext;
let page: Page;
const problems: string[] = [];

beforeAll(async () => {
  host = await startHost();
  profile = mkdtempSync(join(tmpdir(), 'dovra-e2e-profile-'));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: kArgs,
    viewport: { width: 1280, height: 800 },
  });
  page = await context.newPage();
  page.on('console', (message) => {
    if (/Content Security Policy|Refused to/.test(message.text())) problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(host.url);
});

afterAll(async () => {
  await context?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
  await host?.stop();
});

const invoke = (command: string, args: Record<string, unknown> = {}) =>
  page.evaluate(
    ([c, a]) =>
      (globalThis.__ZOLT_BRIDGE__ as Bridge).invoke(c as string, a as Record<string, unknown>).then(
        (result: unknown) => ({ result }),
        (error: unknown) => ({ error: String(error) }),
      ),
    [command, args] as const,
  );

const refusedBy = (directive: string) => problems.filter((p) => p.includes(`"${directive}`));

describe('the front end on the real back end', () => {
  it('draws the frame, its scripts and event socket admitted by the policy', async () => {
    await page.locator('.top-bar').waitFor();
    await page.getByRole('heading', { name: 'Dashboard' }).waitFor();
    expect(await page.evaluate(() => globalThis.__ZOLT_SHELL__)).toBe(true);
    const subscription = await page.evaluate(() => (globalThis.__ZOLT_BRIDGE__ as Bridge).listen('none', () => {}));
    expect(subscription).toEqual(expect.any(Number));
    expect([...refusedBy('script-src'), ...refusedBy('connect-src')]).toEqual([]);
    expect(problems.filter((p) => !p.includes('Content Security Policy'))).toEqual([]);
  });

  it('loads its fonts under the policy', async () => {
    await page.locator('.top-bar').waitFor();
    await page.evaluate(() => document.fonts.ready);
    expect(refusedBy('font-src')).toEqual([]);
  });

  it('answers a command with its result and an unknown name with "not found"', async () => {
    const info = await invoke('app_info');
    expect(info).toMatchObject({
      result: { version: expect.stringMatching(/^\d+\.\d+\.\d+/), journalMode: 'wal' },
    });
    expect(await invoke('x')).toEqual({ error: 'Command x not found' });
  });
});
