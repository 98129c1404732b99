import { afterEach, describe, expect, it, vi } from 'vitest';
import { estimateCharges, type ChargeLeg } from '../../src/data/charges';

const kNewRateFrom = Date.UTC(2026, 2, 31, 18, 30); // 1 April 2026 00:00 IST
const leg = (kind: ChargeLeg['kind'], side: ChargeLeg['side'], quantity: number | string, price: number | string) => ({
  kind,
  side,
  quantity,
  price,
});

afterEach(() => vi.useRealTimers());

describe('estimateCharges', () => {
  // brokerage + STT + exchange + regulator + stamp, then 18 % GST on brokerage, exchange, regulator
  it.each([
    ['option sell on the new rate', [leg('CE', 'SELL', 75, 100)], kNewRateFrom, 37.96],
    ['option sell just before it', [leg('CE', 'SELL', 75, 100)], kNewRateFrom - 1, 34.21],
    ['option buy pays stamp, no STT', [leg('PE', 'BUY', 75, 100)], kNewRateFrom, 26.93],
    ['futures sell, brokerage capped at 20', [leg('FUT', 'SELL', 75, 24000)], kNewRateFrom, 962.47],
    ['small futures buy pays 0.03 % brokerage', [leg('FUT', 'BUY', 1, 10000)], kNewRateFrom, 3.96],
    ['zero turnover adds nothing', [leg('CE', 'BUY', 75, 0), leg('CE', 'SELL', 0, 100)], kNewRateFrom, 0],
    ['negative prices count as nothing', [leg('CE', 'BUY', 75, -3)], kNewRateFrom, 0],
    ['decimal text is read', [leg('CE', 'SELL', '75', '100.00')], kNewRateFrom, 37.96],
    ['legs add up', [leg('CE', 'SELL', 75, 100), leg('PE', 'BUY', 75, 100)], kNewRateFrom, 64.89],
  ])('%s', (_, legs, at, want) => {
    expect(estimateCharges(legs as ChargeLeg[], at)).toBe(want);
  });

  it('takes the rate of the current time by default', () => {
    vi.useFakeTimers();
    const legs = [leg('CE', 'SELL', 75, 100)] as ChargeLeg[];
    vi.setSystemTime(kNewRateFrom - 60_000);
    expect(estimateCharges(legs)).toBe(34.21);
    vi.setSystemTime(kNewRateFrom);
    expect(estimateCharges(legs)).toBe(37.96);
  });
});
