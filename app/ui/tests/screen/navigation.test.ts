import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browserForFile, shownTitle, storedJson, tabLabels } from './browser';

const browser = browserForFile();
let page: Page;
beforeEach(async () => {
  await page?.close();
  page = await browser().open();
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.locator('.top-bar').waitFor();
});

const sidebarEntry = (name: string) => page.locator('.sidebar').getByRole('button', { name, exact: true });
const shownTab = () => page.locator('.tab.shown .tab-main').innerText();

describe('navigation', () => {
  it('the sidebar replaces the shown tab, Ctrl+click and middle-click open new tabs', async () => {
    await sidebarEntry('Orders & trades').click();
    expect(await tabLabels(page)).toEqual(['Orders & trades']);
    expect(await shownTitle(page)).toBe('Orders & trades');
    expect(await sidebarEntry('Orders & trades').getAttribute('aria-current')).toBe('page');

    await sidebarEntry('Alerts').click({ modifiers: ['Control'] });
    await sidebarEntry('Help').click({ button: 'middle' });
    expect(await tabLabels(page)).toEqual(['Orders & trades', 'Alerts', 'Help']);
    expect(await shownTitle(page)).toBe('Help');
    expect(await storedJson(page, 'zolt.tabs.main')).toEqual(['orders', 'alerts', 'help']);
    expect(await storedJson(page, 'zolt.windows.open')).toEqual({ main: ['orders', 'alerts', 'help'] });

    // Tabs not shown stay mounted and are hidden from assistive technology.
    expect(await page.locator('.screen-slot[aria-hidden="true"]').count()).toBe(2);
  });

  it('closing tabs, the tab keys and the new-tab menu follow the tab rules', async () => {
    for (const name of ['Charts', 'Orders & trades']) await sidebarEntry(name).click({ modifiers: ['Control'] });
    await page.locator('.tab-main', { hasText: 'Charts' }).click();
    await page.getByRole('button', { name: 'Close Charts' }).click();
    expect(await tabLabels(page)).toEqual(['Dashboard', 'Orders & trades']);
    expect(await shownTab()).toBe('Orders & trades');

    await page.keyboard.press('Control+Tab');
    expect(await shownTab()).toBe('Dashboard');
    await page.keyboard.press('Control+Shift+Tab');
    expect(await shownTab()).toBe('Orders & trades');
    await page.keyboard.press('Control+w');
    expect(await tabLabels(page)).toEqual(['Dashboard']);
    await page.keyboard.press('Control+w');
    expect(await tabLabels(page)).toEqual(['Dashboard']);

    await page.getByRole('button', { name: 'New tab' }).click();
    const items = page.getByRole('menuitem');
    expect(await items.count()).toBe(19);
    expect(await items.first().innerText()).toBe('Charts');
    await page.getByRole('menuitem', { name: 'Reports' }).click();
    expect(await tabLabels(page)).toEqual(['Dashboard', 'Reports']);
    expect(await page.getByRole('menu').count()).toBe(0);
  });

  it('F5 reloads the page and the window reopens with its tabs', async () => {
    await sidebarEntry('Positions').click({ modifiers: ['Control'] });
    await page.evaluate(() => ((window as unknown as { beforeReload: boolean }).beforeReload = true));
    await Promise.all([page.waitForEvent('load'), page.keyboard.press('F5')]);
    await page.locator('.top-bar').waitFor();
    expect(await page.evaluate(() => 'beforeReload' in window)).toBe(false);
    expect(await tabLabels(page)).toEqual(['Dashboard', 'Positions']);
    expect(await shownTab()).toBe('Dashboard');
  });

  it('a stored tab list with invalid ids and repeats loads cleaned', async () => {
    await page.evaluate(() => localStorage.setItem('zolt.tabs.main', '["help","nope","help","audit"]'));
    await page.reload();
    await page.locator('.top-bar').waitFor();
    expect(await tabLabels(page)).toEqual(['Help', 'Audit log']);
  });

  it('the browser context menu appears only over text fields or a selection', async () => {
    const prevented = (selector: string) =>
      page.evaluate((s) => {
        const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        document.querySelector(s)!.dispatchEvent(event);
        return event.defaultPrevented;
      }, selector);
    expect(await prevented('.page-header h1')).toBe(true);
    await page.keyboard.press('Control+k');
    expect(await prevented('.palette-input')).toBe(false);
  });
});

describe('layout by window width', () => {
  it('from 1100 px the sidebar collapses to a rail and expands again', async () => {
    await page.getByRole('button', { name: 'Collapse sidebar' }).click();
    expect((await page.locator('.sidebar').boundingBox())!.width).toBe(60);
    await page.getByRole('button', { name: 'Expand sidebar' }).click();
    expect((await page.locator('.sidebar').boundingBox())!.width).toBe(228);
  });

  it('between 768 and 1099 px the rail opens the full sidebar in the drawer', async () => {
    await page.setViewportSize({ width: 900, height: 700 });
    await page.locator('.sidebar.collapsed').waitFor();
    expect((await page.locator('.sidebar').boundingBox())!.width).toBe(60);
    await page.locator('.sidebar').getByRole('button', { name: 'Open menu' }).click();
    const drawer = page.getByRole('dialog', { name: 'Menu' });
    await drawer.getByRole('button', { name: 'Alerts', exact: true }).click();
    await drawer.waitFor({ state: 'detached' });
    expect(await shownTab()).toBe('Alerts');
  });

  it('up to 767 px the top bar shows the menu button and the screen instead of tabs and chips', async () => {
    await sidebarEntry('Help').click({ modifiers: ['Control'] });
    await page.setViewportSize({ width: 700, height: 700 });
    await page.locator('.sidebar').waitFor({ state: 'detached' });
    expect(await page.locator('.tab-bar, .status-bar').count()).toBe(0);
    expect(await page.locator('.top-bar-title').innerText()).toBe('Help');
    await page.keyboard.press('Control+Tab');
    expect(await page.locator('.top-bar-title').innerText()).toBe('Help');

    await page.getByRole('button', { name: 'Open menu' }).click();
    const drawer = page.getByRole('dialog', { name: 'Menu' });
    await drawer.waitFor();
    await page.keyboard.press('Escape');
    await drawer.waitFor({ state: 'detached' });
    await page.getByRole('button', { name: 'Open menu' }).click();
    await drawer.getByRole('button', { name: 'Close menu' }).first().click();
    await drawer.waitFor({ state: 'detached' });
  });
});
