import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { callsOf, pageForFile } from './browser';

const kShot = fileURLToPath(new URL('../../test-results/frame-1280x800.png', import.meta.url));

const page = pageForFile();

async function insideViewport(selector: string) {
  const box = await page().locator(selector).boundingBox();
  expect(box, selector).not.toBeNull();
  expect(box!.x).toBeGreaterThanOrEqual(0);
  expect(box!.y).toBeGreaterThanOrEqual(0);
  expect(box!.x + box!.width).toBeLessThanOrEqual(1280);
  expect(box!.y + box!.height).toBeLessThanOrEqual(800);
  return box!;
}

describe('application frame at 1280×800', () => {
  it('shows the navigation, top bar, status chips and kill switch, and reports ready', async () => {
    await page().getByText('Market open · closes in 2h').waitFor();
    const sidebar = await insideViewport('.sidebar');
    expect(sidebar.width).toBe(228);
    const topBar = await insideViewport('.top-bar');
    expect(topBar.x).toBe(228);
    const entries = page().locator('.sidebar .nav-entry');
    expect(await entries.count()).toBe(20);
    // Even on a window 800 px high the whole list fits above the footer.
    const nav = await insideViewport('.sidebar-nav');
    const last = await insideViewport('.sidebar .nav-entry >> nth=19');
    expect(last.y + last.height).toBeLessThanOrEqual(nav.y + nav.height);
    expect(await page().locator('.nav-heading').allInnerTexts()).toEqual(['TRADE', 'AUTOMATE', 'ANALYSE', 'SYSTEM']);
    expect(await page().locator('.status-bar').innerText()).toMatch(
      /^Market open · closes in 2h 0[45]m\s+Zerodha · AB1234\s+Webhook: online$/,
    );
    await insideViewport('.kill-switch');
    expect(await page().locator('.kill-switch').innerText()).toBe('Kill switch');
    expect(await page().locator('.account-chip').innerText()).toBe('AB\nAB1234\nZerodha');
    await page().getByRole('heading', { name: 'Dashboard' }).waitFor();

    mkdirSync(fileURLToPath(new URL('../../test-results/', import.meta.url)), { recursive: true });
    await page().screenshot({ path: kShot });

    const commands = (await callsOf(page())).map((c) => c.command);
    expect(commands).toEqual(expect.arrayContaining(['ui_ready', 'window_labels', 'risk_status', 'accounts_list', 'tunnel_info', 'market_status', 'get_theme']));
    expect(commands.filter((c) => c === 'ui_ready')).toHaveLength(1);
  });

  it('the theme toggle switches at once, stores the choice and tells the back end', async () => {
    const root = page().locator('html');
    expect(await root.getAttribute('data-theme')).toBe('dark');
    await page().getByRole('button', { name: 'Switch to light theme' }).click();
    expect(await root.getAttribute('data-theme')).toBe('light');
    expect(await page().evaluate(() => localStorage.getItem('zolt.theme'))).toBe('light');
    await page().getByRole('button', { name: 'Switch to dark theme' }).waitFor();
    await expect.poll(async () => (await callsOf(page())).filter((c) => c.command === 'set_theme')).toEqual([
      { command: 'set_theme', args: { theme: 'light' } },
    ]);
  });
});
