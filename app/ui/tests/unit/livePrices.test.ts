import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type * as LivePrices from '../../src/data/livePrices';
import { installRecordingBridge } from './recordingBridge';

// The hub is page-wide state: every test gets a fresh page's worth of it.
let bridge: ReturnType<typeof installRecordingBridge>;
let subscribeLivePrice: typeof LivePrices.subscribeLivePrice;
beforeEach(async () => {
  vi.useFakeTimers();
  vi.resetModules();
  bridge = installRecordingBridge();
  ({ subscribeLivePrice } = await import('../../src/data/livePrices'));
});
afterEach(() => {
  bridge.uninstall();
  vi.useRealTimers();
});

const nifty = { exchange: 'NFO', tradingsymbol: 'NIFTY26JANFUT' };
const infy = { exchange: 'NSE', tradingsymbol: 'INFY' };
const watches = () => bridge.calls.filter((c) => c.command === 'chart_watch').map((c) => c.args.keys);

async function flushWatch() {
  await vi.advanceTimersByTimeAsync(50);
}

describe('live prices', () => {
  it('sends one watch per burst and keeps a key while any screen watches it', async () => {
    const offA = subscribeLivePrice(nifty, () => {});
    const offB = subscribeLivePrice(nifty, () => {});
    const offC = subscribeLivePrice(infy, () => {});
    await vi.advanceTimersByTimeAsync(49);
    expect(watches()).toEqual([]);
    await flushWatch();
    expect(watches()).toEqual([[nifty, infy]]);

    offA();
    await flushWatch();
    expect(watches()).toHaveLength(1);

    offB();
    offB();
    offC();
    await flushWatch();
    expect(watches()).toEqual([[nifty, infy], []]);
  });

  it('routes ticks by key with the price as a number and drops the rest', async () => {
    const seen: unknown[][] = [];
    const off = subscribeLivePrice(nifty, (...args) => seen.push(args));
    await flushWatch();
    bridge.emit('tick', { ...nifty, ltp: '24012.50', at: 1_700_000_000_000, dayVolume: 1200 });
    bridge.emit('tick', { ...nifty, ltp: 'n/a', at: 1, dayVolume: 1 });
    bridge.emit('tick', { ...infy, ltp: '1500', at: 1, dayVolume: 1 });
    expect(seen).toEqual([[24012.5, 1_700_000_000_000, 1200]]);
    off();
    bridge.emit('tick', { ...nifty, ltp: '1', at: 2, dayVolume: 2 });
    expect(seen).toHaveLength(1);
    expect(bridge.listening('tick')).toBe(1);
  });

  it('ignores synthetic straddle series and pages outside the shell', async () => {
    subscribeLivePrice({ exchange: 'NFO', tradingsymbol: 'STRADDLE NIFTY 24000' }, () => {})();
    globalThis.__ZOLT_SHELL__ = false;
    subscribeLivePrice(infy, () => {})();
    await flushWatch();
    expect(bridge.calls).toEqual([]);
  });
});
