import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserForFile, callsOf, shownTitle, storedJson, tabLabels } from './browser';

// Pages of one browser profile share local storage and the broadcast channel, as the windows of
// the desktop shell do.
const browser = browserForFile();

const record = (page: Page) => storedJson(page, 'zolt.windows.open');
const commands = async (page: Page, name: string) =>
  (await callsOf(page)).filter((c) => c.command === name).map((c) => c.args);

async function goThroughPalette(page: Page, text: string) {
  await page.keyboard.press('Control+k');
  await page.getByPlaceholder('Go to…').fill(text);
  await page.keyboard.press('Enter');
}

describe('tabs across windows', () => {
  let main: Page;
  let extra: Page;

  it('an extra window starts with its own tab; the main window prunes windows that are gone', async () => {
    extra = await browser().open({ window: { label: 'w-2', tab: 'alerts' } });
    expect(await tabLabels(extra)).toEqual(['Alerts']);
    await extra.evaluate(() => {
      const record = JSON.parse(localStorage.getItem('zolt.windows.open')!);
      localStorage.setItem('zolt.windows.open', JSON.stringify({ ...record, 'w-9': ['help'] }));
    });
    main = await browser().open({ setup: { windowLabels: ['main', 'w-2'] } });
    await main.locator('.sidebar').getByRole('button', { name: 'Orders & trades' }).click({ modifiers: ['Control'] });
    await main.locator('.tab-main', { hasText: 'Dashboard' }).click();
    await expect.poll(() => record(main)).toEqual({ 'w-2': ['alerts'], main: ['dashboard', 'orders'] });
  });

  it('going to a screen another window has open shows it there and changes nothing here', async () => {
    await goThroughPalette(extra, 'orders');
    await expect.poll(() => shownTitle(main)).toBe('Orders & trades');
    expect(await tabLabels(main)).toEqual(['Dashboard', 'Orders & trades']);
    expect(await tabLabels(extra)).toEqual(['Alerts']);
    expect(await shownTitle(extra)).toBe('Alerts');
    expect(await commands(extra, 'window_focus')).toEqual([{ label: 'main' }]);
  });

  it('moving a tab into a new window closes it here and asks the back end for the window', async () => {
    const tab = main.locator('.tab', { hasText: 'Orders & trades' });
    await tab.hover();
    await main.getByRole('button', { name: 'Open Orders & trades in a new window' }).click();
    expect(await tabLabels(main)).toEqual(['Dashboard']);
    expect(await commands(main, 'window_open')).toEqual([{ tab: 'orders' }]);
    expect((await record(main)).main).toEqual(['dashboard']);
  });

  it('a window that closes drops its record', async () => {
    await extra.close({ runBeforeUnload: true });
    await expect.poll(() => record(main)).toEqual({ main: ['dashboard'] });
  });

  it('a window that cannot be focused loses its record; the next go opens the screen here', async () => {
    const lonely = await browser().open({ window: { label: 'w-3', tab: 'help' }, setup: { windowLabels: ['w-3'] } });
    await goThroughPalette(lonely, 'dashboard');
    await expect.poll(() => record(lonely)).toEqual({ 'w-3': ['help'] });
    expect(await tabLabels(lonely)).toEqual(['Help']);
    expect(await commands(lonely, 'window_focus')).toEqual([{ label: 'main' }]);

    await goThroughPalette(lonely, 'dashboard');
    expect(await tabLabels(lonely)).toEqual(['Dashboard']);
    expect(await commands(lonely, 'window_focus')).toHaveLength(1);
  });
});
