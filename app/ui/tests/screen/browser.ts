// Headless Debian Chromium with a fresh profile; every page gets the fake back end at document
// start, as the shell injects its bridge.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, beforeAll, inject } from 'vitest';

export const kArgs = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];
const fakeShell = readFileSync(fileURLToPath(new URL('./fake-shell.js', import.meta.url)), 'utf8');

export interface FakeSetup {
  windowLabels?: string[];
  failures?: Record<string, string>; // by command, or "command:mode"
  accounts?: unknown[];
}

export interface OpenOptions {
  window?: { label: string; tab: string };
  setup?: FakeSetup;
  width?: number;
  height?: number;
}

export interface Browser {
  context: BrowserContext;
  open(options?: OpenOptions): Promise<Page>;
  close(): Promise<void>;
}

async function launchBrowser(): Promise<Browser> {
  const profile = mkdtempSync(join(tmpdir(), 'dovra-ui-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: kArgs,
    viewport: { width: 1280, height: 800 },
  });
  return {
    context,
    async open(options = {}) {
      const page = await context.newPage();
      await page.setViewportSize({ width: options.width ?? 1280, height: options.height ?? 800 });
      // One script, so the set-up and the window identity are in place before the fake starts.
      const identity = options.window ? `globalThis.__ZOLT_WINDOW = ${JSON.stringify(options.window)};` : '';
      await page.addInitScript({
        content: `globalThis.__FAKE_SETUP__ = ${JSON.stringify(options.setup ?? {})};${identity}\n${fakeShell}`,
      });
      await page.goto(inject('appUrl'));
      await page.locator('.top-bar').waitFor();
      return page;
    },
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A browser for the whole test file.
export function browserForFile(): () => Browser {
  let browser: Browser;
  beforeAll(async () => {
    browser = await launchBrowser();
  });
  afterAll(() => browser.close());
  return () => browser;
}

// One app page for the whole test file.
export function pageForFile(options?: OpenOptions): () => Page {
  const browser = browserForFile();
  let page: Page;
  beforeAll(async () => {
    page = await browser().open(options);
  });
  return () => page;
}

// The commands the page has sent to the fake back end.
export const callsOf = (page: Page) =>
  page.evaluate(() => (globalThis as unknown as { __fakeShell: { calls: { command: string; args: unknown }[] } }).__fakeShell.calls);

export const storedJson = (page: Page, key: string) =>
  page.evaluate((k) => JSON.parse(localStorage.getItem(k) ?? 'null'), key);

export const tabLabels = (page: Page) => page.locator('.tabs .tab-main').allInnerTexts();

export const shownTitle = (page: Page) =>
  page.locator('.screen-slot:not([hidden]) h1').innerText();
