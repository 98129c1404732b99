import { QueryClient } from '@tanstack/react-query';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { engineEventBridge } from '../../src/data/engineEvents';
import { toastStore } from '../../src/data/toasts';
import { installRecordingBridge, settle } from './recordingBridge';

let bridge: ReturnType<typeof installRecordingBridge>;
let client: QueryClient;
let refreshed: string[];

beforeEach(() => {
  bridge = installRecordingBridge();
  client = new QueryClient();
  refreshed = [];
  vi.spyOn(client, 'invalidateQueries').mockImplementation(async (filters) => {
    refreshed.push(String(filters?.queryKey?.[0]));
  });
});
afterEach(() => {
  bridge.uninstall();
  toastStore.current().forEach((t) => toastStore.dismiss(t.id));
});

describe('engineEventBridge', () => {
  it.each([
    [{ type: 'alert_processed' }, ['alerts', 'dashboard', 'audit']],
    [{ type: 'orders_changed' }, ['orders', 'intents', 'audit']],
    [{ type: 'positions_changed' }, ['positions', 'dashboard', 'audit']],
    [{ type: 'approvals_changed' }, ['approvals', 'audit']],
    [{ type: 'executors_changed' }, ['executors', 'audit']],
    [{ type: 'kill_switch', mode: 'live' }, ['risk', 'audit']],
    [{ type: 'filled' }, ['audit']],
    [{ type: 'something_new' }, ['audit']],
  ])('%j refreshes %j', async (event, keys) => {
    const stop = engineEventBridge(client);
    await settle();
    bridge.emit('engine', event);
    expect(refreshed).toEqual(keys);
    stop();
  });

  it('turns kill-switch reasons and notices into toasts', async () => {
    const stop = engineEventBridge(client);
    await settle();
    bridge.emit('engine', { type: 'kill_switch', mode: 'paper', reason: 'daily loss limit reached' });
    bridge.emit('engine', { type: 'notice', level: 'warning', message: 'Feed is on the backup account' });
    expect(toastStore.current().map(({ level, message }) => [level, message])).toEqual([
      ['error', 'Kill switch (paper): daily loss limit reached'],
      ['warning', 'Feed is on the backup account'],
    ]);
    stop();
  });

  it('refreshes the tunnel and webhook keys on a tunnel event and stops when undone', async () => {
    const stop = engineEventBridge(client);
    await settle();
    bridge.emit('tunnel', null);
    expect(refreshed).toEqual(['tunnel', 'webhook']);
    stop();
    await settle();
    expect(bridge.listening('engine') + bridge.listening('tunnel')).toBe(0);
  });
});
