import { describe, expect, it } from 'vitest';
import { callsOf, pageForFile } from './browser';

const page = pageForFile({ setup: { failures: { 'kill_switch:live': 'No broker account is signed in.' } } });

const dialog = () => page().getByRole('dialog', { name: 'Stop all trading now?' });
const killCalls = async () => (await callsOf(page())).filter((c) => c.command === 'kill_switch');

describe('kill switch', () => {
  it('asks first and cancelling sends nothing', async () => {
    const button = page().locator('.kill-switch');
    expect(await button.getAttribute('title')).toBe('Stop all trading now');
    await button.click();
    expect(await dialog().locator('.dialog-body').innerText()).toBe(
      [
        "This blocks new entries for the rest of the day, cancels Dovra's working orders and squares off Dovra's open positions.",
        'Applies to live and paper trading.',
        "Anything Dovra can't cancel or close, for example while a broker account is signed out, is listed afterwards so you can do it at your broker.",
      ].join('\n\n'),
    );
    await dialog().getByRole('button', { name: 'Cancel' }).click();
    await dialog().waitFor({ state: 'detached' });
    await page().locator('.kill-switch').click();
    await page().keyboard.press('Escape');
    await dialog().waitFor({ state: 'detached' });
    expect(await killCalls()).toEqual([]);
  });

  it('stops both modes and reports each outcome, live first', async () => {
    await page().locator('.kill-switch').click();
    const confirm = dialog().getByRole('button', { name: 'Stop everything' });
    expect(await confirm.getAttribute('class')).toContain('btn-danger');
    await confirm.click();
    await dialog().waitFor({ state: 'detached' });
    expect(await killCalls()).toEqual([
      { command: 'kill_switch', args: { mode: 'live' } },
      { command: 'kill_switch', args: { mode: 'paper' } },
    ]);
    const toasts = page().locator('.toast-message');
    await page().locator('.kill-switch.on').waitFor();
    await expect.poll(() => toasts.allInnerTexts()).toEqual([
      'Live: No broker account is signed in.',
      "Paper: kill switch on. No new entries today; Dovra's working orders cancelled and exits sent.",
      'Kill switch (paper): manual kill switch',
    ]);
    expect(await page().locator('.toast[role="alert"]').count()).toBe(2);
    const button = page().locator('.kill-switch');
    expect(await button.innerText()).toBe('Kill switch on');
    expect(await button.getAttribute('title')).toBe('Kill switch is on for today');
    await page().getByRole('button', { name: 'Dismiss' }).first().click();
    expect(await toasts.count()).toBe(2);
  });
});
