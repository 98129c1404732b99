import { describe, expect, it } from 'vitest';
import { pageForFile, shownTitle, tabLabels } from './browser';

const page = pageForFile();

const palette = () => page().getByRole('dialog', { name: 'Go to' });
const input = () => page().getByPlaceholder('Go to…');
const options = () => page().getByRole('option').allInnerTexts();
const highlighted = () => page().locator('[role="option"][aria-selected="true"]').innerText();

describe('command palette', () => {
  it('Ctrl+K opens it with every screen in table order and the input focused', async () => {
    await page().keyboard.press('Control+k');
    await palette().waitFor();
    expect(await input().evaluate((el) => el === document.activeElement)).toBe(true);
    const all = await options();
    expect(all).toHaveLength(20);
    expect([all[0], all[19]]).toEqual(['Dashboard', 'Help']);
    await page().keyboard.press('Control+k');
    await palette().waitFor({ state: 'detached' });
  });

  it('ranks matches, moves the highlight without wrapping and resets it as the text changes', async () => {
    await page().locator('.sidebar').getByRole('button', { name: 'Search' }).click();
    await input().fill('log');
    expect(await options()).toEqual(['Audit log', 'Help']);
    await page().keyboard.press('ArrowUp');
    expect(await highlighted()).toBe('Audit log');
    await page().keyboard.press('ArrowDown');
    await page().keyboard.press('ArrowDown');
    expect(await highlighted()).toBe('Help');
    await input().fill('rep');
    expect(await options()).toEqual(['Reports']);
    expect(await highlighted()).toBe('Reports');
    await input().fill('zzz');
    expect(await page().locator('.palette-empty').innerText()).toBe('No matches');
    await page().keyboard.press('Enter');
    expect(await palette().isVisible()).toBe(true);
  });

  it('Enter goes to the highlighted screen and closes; reopening starts empty', async () => {
    await input().fill('or');
    await page().keyboard.press('ArrowDown');
    await page().keyboard.press('Enter');
    await palette().waitFor({ state: 'detached' });
    expect(await shownTitle(page())).toBe('Reports');
    expect(await tabLabels(page())).toEqual(['Reports']);

    await page().keyboard.press('Control+k');
    expect(await input().inputValue()).toBe('');
    expect(await options()).toHaveLength(20);
  });

  it('a click goes to the pointed screen; Escape closes without navigating', async () => {
    await page().getByRole('option', { name: 'Sector rotation' }).click();
    await palette().waitFor({ state: 'detached' });
    expect(await shownTitle(page())).toBe('Sector rotation');
    await page().keyboard.press('Control+k');
    await input().fill('help');
    await page().keyboard.press('Escape');
    await palette().waitFor({ state: 'detached' });
    expect(await shownTitle(page())).toBe('Sector rotation');
  });
});
